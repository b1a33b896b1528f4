/*
 * Works out which part of the input a bent picture samples. The setters keep the old value when
 * given a non-finite one, and scale_ stays above zero because sourcePoint divides by it.
 * sourceRect runs sourcePoint along a rectangle's border and bounds the results.
 */
#include "engine/render/LensDistortion.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

void LensDistortion::setIntensity(float k) {
    if (!std::isfinite(k)) {
        Log::errorf("Lens distortion intensity {} refused", k);
        return;
    }
    intensity_ = std::clamp(k, -1.f, 1.f);
}

void LensDistortion::setScale(float s) {
    if (!std::isfinite(s) || s <= 0.f) {
        Log::errorf("Lens distortion scale {} refused", s);
        return;
    }
    scale_ = s;
}

Vec2 LensDistortion::sourcePoint(const Vec2& uv) const {
    // At intensity 0.3, scale 1 and the default centre, uv (1, 0.5) gives p = (1, 0) and r2 = 1,
    // so x = 0.5 + 0.5 * 1.3 = 1.15.
    Vec2 p = (uv - center) * 2.f;
    float r2 = glm::dot(p, p);
    return center + p * 0.5f * (1.f + intensity_ * r2) / scale_;
}

Rect LensDistortion::sourceRect(const Rect& uv) const {
    // The sum is smooth, so its extremes over a rectangle lie on or close to the border: walk it finely.
    constexpr int kSteps = 32;
    Vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i <= kSteps; ++i) {
        const float t = float(i) / float(kSteps);
        for (const Vec2& q : {Vec2(uv.x + t * uv.w, uv.y), Vec2(uv.x + t * uv.w, uv.y + uv.h),
                              Vec2(uv.x, uv.y + t * uv.h), Vec2(uv.x + uv.w, uv.y + t * uv.h)}) {
            const Vec2 s = sourcePoint(q);
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
    }
    // Bent points can land outside the input, as 1.15 does.
    lo = glm::clamp(lo, Vec2(0.f), Vec2(1.f));
    hi = glm::clamp(hi, Vec2(0.f), Vec2(1.f));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace eng
