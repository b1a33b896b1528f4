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
    Vec2 p = (uv - center) * 2.f;
    float r2 = glm::dot(p, p);
    return center + p * 0.5f * (1.f + intensity_ * r2) / scale_;
}

} // namespace eng
