/*
 * Grades colours either through one curve per channel or by turning brightness into a ramp colour,
 * then adjusts saturation. Setting curves or a ramp also selects that mode and marks the look-up
 * table dirty. lookup rebuilds the table on demand, while apply works the same steps out directly
 * for one colour. The table holds only the curve or ramp step, not the saturation.
 */
#include "engine/render/ColorCorrection.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
bool finiteKeys(const std::vector<Vec2>& c) {
    return std::all_of(c.begin(), c.end(),
                       [](const Vec2& k) { return std::isfinite(k.x) && std::isfinite(k.y); });
}
} // namespace

// All three curves are checked before any is stored, so one bad point leaves the previous grading
// whole.
void ColorCorrection::setCurves(std::vector<Vec2> r, std::vector<Vec2> g, std::vector<Vec2> b) {
    if (!finiteKeys(r) || !finiteKeys(g) || !finiteKeys(b)) {
        Log::error("Colour curves with a non-finite point refused");
        return;
    }
    std::vector<Vec2>* in[3] = {&r, &g, &b};
    for (int i = 0; i < 3; ++i) {
        std::sort(in[i]->begin(), in[i]->end(), [](const Vec2& a, const Vec2& c) { return a.x < c.x; });
        curves_[i] = std::move(*in[i]);
    }
    mode_ = Mode::Curves;
    dirty_ = true;
}

void ColorCorrection::setLuminanceRamp(std::vector<RampKey> keys) {
    if (keys.empty()) {
        Log::warning("Empty luminance ramp refused");
        return;
    }
    for (const RampKey& k : keys)
        if (!std::isfinite(k.t) || !math::isFinite(k.color)) {
            Log::error("Luminance ramp with a non-finite key refused");
            return;
        }
    // rampAt walks the keys in order and expects them sorted, and callers may pass them in any
    // order.
    std::sort(keys.begin(), keys.end(), [](const RampKey& a, const RampKey& b) { return a.t < b.t; });
    ramp_ = std::move(keys);
    mode_ = Mode::LuminanceRamp;
    dirty_ = true;
}

void ColorCorrection::setSaturation(float s) {
    if (!std::isfinite(s) || s < 0.f) {
        Log::errorf("Saturation {} refused", s);
        return;
    }
    saturation_ = s;
    dirty_ = true;
}

std::vector<ColorCorrection::RampKey> ColorCorrection::infraredRamp() {
    return {{0.00f, {0.02f, 0.02f, 0.10f}},
            {0.30f, {0.25f, 0.05f, 0.45f}},
            {0.55f, {0.85f, 0.20f, 0.15f}},
            {0.80f, {1.00f, 0.75f, 0.10f}},
            {1.00f, {1.00f, 1.00f, 0.95f}}};
}

// Outside the keys the end values hold. Inside, the first key at or above v closes the segment:
// with (0, 0), (0.5, 0.8) and (1, 1), v = 0.25 is halfway along the first one and gives 0.4.
float ColorCorrection::evalCurve(const std::vector<Vec2>& c, float v) {
    if (c.empty()) return v;
    if (v <= c.front().x) return math::clamp01(c.front().y);
    for (size_t i = 1; i < c.size(); ++i)
        if (v <= c[i].x) {
            float span = c[i].x - c[i - 1].x;
            float t = span > 0.f ? (v - c[i - 1].x) / span : 1.f;
            return math::clamp01(c[i - 1].y + (c[i].y - c[i - 1].y) * t);
        }
    return math::clamp01(c.back().y);
}

// Same walk as evalCurve, but the colour is not clamped here; both callers do that. On the
// infrared ramp 0.15 lies halfway between the first two keys and gives about (0.135, 0.035,
// 0.275).
Vec3 ColorCorrection::rampAt(float t) const {
    if (ramp_.empty()) return Vec3(t);
    if (t <= ramp_.front().t) return ramp_.front().color;
    for (size_t i = 1; i < ramp_.size(); ++i)
        if (t <= ramp_[i].t) {
            float span = ramp_[i].t - ramp_[i - 1].t;
            float k = span > 0.f ? (t - ramp_[i - 1].t) / span : 1.f;
            return glm::mix(ramp_[i - 1].color, ramp_[i].color, k);
        }
    return ramp_.back().color;
}

Vec3 ColorCorrection::apply(const Vec3& rgb) const {
    Vec3 c = glm::clamp(rgb, Vec3(0), Vec3(1));
    if (mode_ == Mode::LuminanceRamp) {
        // The weights add up to 1, so white reaches the end of the ramp and black its start.
        c = rampAt(glm::dot(c, Vec3(0.299f, 0.587f, 0.114f)));
    } else {
        c = Vec3(evalCurve(curves_[0], c.x), evalCurve(curves_[1], c.y), evalCurve(curves_[2], c.z));
    }
    float lum = glm::dot(c, Vec3(0.299f, 0.587f, 0.114f));
    // Saturation blends from grey towards the colour: pure red has brightness 0.299, so 0.5 gives
    // about (0.65, 0.15, 0.15). Above 1 the blend overshoots, hence the final clamp.
    return glm::clamp(glm::mix(Vec3(lum), c, saturation_), Vec3(0), Vec3(1));
}

void ColorCorrection::rebuild() {
    // The table holds the curves per channel; the ramp mode looks up by brightness in all three.
    Image img(256, 1);
    for (int i = 0; i < 256; ++i) {
        float v = float(i) / 255.f;
        Vec3 c = mode_ == Mode::LuminanceRamp
                     ? rampAt(v)
                     : Vec3(evalCurve(curves_[0], v), evalCurve(curves_[1], v), evalCurve(curves_[2], v));
        // Adding 0.5 makes the cast to uint8_t round to nearest; the clamp keeps the largest value
        // at 255.5, which still truncates to 255.
        c = glm::clamp(c, Vec3(0), Vec3(1)) * 255.f + 0.5f;
        img.set(i, 0, uint8_t(c.x), uint8_t(c.y), uint8_t(c.z), 255);
    }
    // Later rebuilds change the image of the existing texture, so anyone already holding the
    // pointer gets the new table.
    if (!lookup_) {
        lookup_ = Texture::create(std::move(img), "ColorCorrectionLookup");
        lookup_->wrap = Texture::Wrap::Clamp;
        lookup_->mipmaps = false;
    } else {
        lookup_->editImage() = std::move(img);
        lookup_->markChanged();
    }
    dirty_ = false;
}

const std::shared_ptr<Texture>& ColorCorrection::lookup() {
    if (dirty_ || !lookup_) rebuild();
    return lookup_;
}

} // namespace eng
