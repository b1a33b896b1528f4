#include "engine/render/RenderSettings.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"

namespace eng {

Vec3 RenderSettings::sunDirectionNow() const {
    if (Light* l = sun.get(); l && l->isActiveAndEnabled()) return -l->transform().forward();
    Vec3 d = math::normalized(sunDirection);
    return math::isFinite(d) && glm::length(d) > 0.f ? d : Vec3(0, 1, 0);
}

const RenderSettings& RenderSettings::defaults() {
    static const RenderSettings s;
    return s;
}

const RenderSettings& RenderSettings::current(const Scene& scene) {
    const RenderWorld* w = scene.findSystem<RenderWorld>();
    return w ? w->activeSettings() : defaults();
}

void RenderSettings::onEnable() { scene().system<RenderWorld>().add(this); }
void RenderSettings::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
