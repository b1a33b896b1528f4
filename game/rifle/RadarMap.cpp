/*
 * Draws the radar through two entries, onGui for a plain object and draw for a canvas element,
 * which both end in drawAt. That adds the background disc, the animal dots and the rifle's mark in
 * this order, rescanning the scene first when the refresh time is up. The scan only collects
 * animals; their positions are read afresh at every draw, so dots move smoothly between scans.
 */
#include "game/rifle/RadarMap.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Image.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DeerMovement.h"

#include <algorithm>
#include <cmath>

using eng::Vec2;
using eng::Vec3;

namespace {
// A soft-edged white disc, tinted when drawn.
std::shared_ptr<eng::Texture> makeDisc(int px) {
    eng::Image img(px, px, 0x00000000u);
    const float r = px / 2.f;
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            // Measured from pixel centres, so the disc is symmetric. Alpha fades over the last
            // pixel: in a 64-pixel disc, a distance of 31.5 gives 0.5, stored as 127.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.f, 1.f);
            img.set(x, y, 255, 255, 255, uint8_t(a * 255.f));
        }
    return eng::Texture::create(std::move(img), "RadarDisc");
}
} // namespace

bool RadarMap::blipOffset(const Vec3& centre, float yawDegrees, const Vec3& point, float range,
                          float radiusPx, Vec2& out) {
    // Written as a negation so that a NaN range fails as well as zero or a negative one.
    if (!(range > 0.f) || !eng::math::isFinite(point) || !eng::math::isFinite(centre) ||
        !std::isfinite(yawDegrees))
        return false;
    const Vec3 d = point - centre;
    // Into the centre's heading: its forward is up on the disc.
    const Vec3 local = eng::math::angleAxis(-yawDegrees, eng::math::up()) * Vec3(d.x, 0.f, d.z);
    const Vec2 flat(local.x, local.z);
    if (glm::length(flat) > range) return false;
    // Facing yaw 90, a point 60 along +x turns to +z; with range 120 and radius 85 it lands at (0,
    // 42.5), straight up. Height is ignored.
    out = flat / range * radiusPx;
    return true;
}

eng::Object* RadarMap::centreObject() const {
    if (eng::Object* t = target.get()) return t;
    if (GameManager* gm = GameManager::Instance) return gm->finalSniper.get();
    return nullptr;
}

void RadarMap::refresh() {
    marked_.clear();
    for (DeerMovement* m : scene().findObjectsOfType<DeerMovement>())
        marked_.emplace_back(&m->object());
    // Unscaled time keeps the scan rate steady during slow motion.
    nextScan_ = eng::Time::unscaledTime() + refreshSeconds;
}

void RadarMap::onStart() {
    disc_ = makeDisc(64);
    refresh();
}

void RadarMap::onGui() {
    if (rectTransform()) return; // its canvas draws it
    const float radius = size / 2.f;
    // On a 1920-pixel-wide screen with the default size and margin, the middle is at 1920 - 16 -
    // 85 = 1819.
    const float x = leftSide ? margin + radius : float(eng::Screen::width()) - margin - radius;
    drawAt(Vec2(x, float(eng::Screen::height()) - margin - radius), radius, blipSize, 1.f,
           eng::Rect{0, 0, -1, -1});
}

void RadarMap::draw(const eng::GraphicDraw& d) {
    // The shorter side sets the radius, so the disc stays round in an oblong element.
    const float radius = std::min(d.rect.w, d.rect.h) / 2.f;
    if (!(radius > 0.f)) return;
    drawAt(Vec2(d.rect.x + d.rect.w / 2.f, d.rect.y + d.rect.h / 2.f), radius, blipSize * d.scale.y, d.alpha,
           d.clip);
}

void RadarMap::drawAt(const Vec2& mid, float radius, float blip, float alpha, const eng::Rect& clip) {
    eng::Object* centre = centreObject();
    if (!centre) return;
    if (eng::Time::unscaledTime() >= nextScan_) refresh();
    auto quad = [&](const eng::Rect& r, const eng::Vec4& colour, bool round) {
        eng::Draw2D::Quad q;
        q.rect = r;
        q.color = eng::Vec4(colour.x, colour.y, colour.z, colour.w * alpha);
        if (round) q.texture = disc_;
        q.clip = clip;
        eng::Draw2D::add(q);
    };
    quad({mid.x - radius, mid.y - radius, radius * 2.f, radius * 2.f}, backgroundColor, true);

    const Vec3 c = centre->transform().position();
    const float yaw = eng::math::toEuler(centre->transform().rotation()).y;
    for (const auto& ref : marked_) {
        eng::Object* animal = ref.get();
        // An animal may have been destroyed or switched off since the last scan.
        if (!animal || !animal->activeInHierarchy()) continue;
        Vec2 p;
        // Half a dot is taken off the radius so that a dot at full range still lies inside the
        // rim: 85 - 4 = 81 for the defaults.
        if (!blipOffset(c, yaw, animal->transform().position(), range, radius - blip / 2.f, p)) continue;
        quad({mid.x + p.x - blip / 2.f, mid.y + p.y - blip / 2.f, blip, blip}, animalColor, true);
    }
    const float me = blip * 1.25f;
    quad({mid.x - me / 2.f, mid.y - me / 2.f, me, me}, playerColor, false);
}
