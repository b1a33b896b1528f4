/*
 * Keeps a light's numbers usable and the light listed in its scene's RenderWorld between
 * onEnable() and onDisable(). A refused value is logged and the old one kept, so the getters stay
 * finite.
 */
#include "engine/render/Light.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Light::setIntensity(float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Light intensity {} refused; it stays {}", v, intensity_);
        return;
    }
    intensity_ = std::max(v, 0.f);
}

void Light::setRange(float m) {
    if (!std::isfinite(m) || m <= 0.f) {
        Log::errorf("Light range {} refused; it stays {}", m, range_);
        return;
    }
    range_ = m;
}

void Light::setSpotAngle(float d) {
    if (!std::isfinite(d)) {
        Log::errorf("Spot angle {} refused; it stays {}", d, spotAngle_);
        return;
    }
    // Out-of-range angles are pulled in, not refused: 200 becomes 179 and -5 becomes 1.
    spotAngle_ = std::clamp(d, 1.f, 179.f);
}

void Light::onEnable() { scene().system<RenderWorld>().add(this); }
void Light::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
