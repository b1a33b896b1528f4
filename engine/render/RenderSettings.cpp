/*
 * Works out which sky, sun and fog values a scene draws with, and holds one process-wide set of
 * graphics quality values. A component joins its scene's RenderWorld while enabled; current() asks
 * that world and falls back to shared defaults when the scene has none. Quality sits in a single
 * static slot, which setQuality() fills with values forced into range before handing some of them
 * to a running renderer.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/render/Light.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec3 RenderSettings::sunDirectionNow() const {
    // Negated because forward is the way the light travels, while callers want the way back to the
    // sun.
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

namespace {
RenderSettings::Quality& qualitySlot() {
    static RenderSettings::Quality q;
    static const bool tracked = Statics::track(q); // tests start from the defaults
    (void)tracked;
    return q;
}
} // namespace

const RenderSettings::Quality& RenderSettings::quality() { return qualitySlot(); }

void RenderSettings::setQuality(const Quality& q) {
    Quality& now = qualitySlot();
    now.msaaSamples = std::clamp(q.msaaSamples, 0, 16);
    // A bad distance returns to 1000 rather than to the nearest limit: 0.5 becomes 1000, not 1.
    now.drawDistance = std::isfinite(q.drawDistance) && q.drawDistance > 1.f ? q.drawDistance : 1000.f;
    // The finite test comes first because clamp would let NaN through.
    now.particleDensity = std::isfinite(q.particleDensity) ? std::clamp(q.particleDensity, 0.f, 1.f) : 1.f;
    now.detailScale = std::isfinite(q.detailScale) ? std::clamp(q.detailScale, 0.1f, 10.f) : 1.f;
    now.renderScale = std::isfinite(q.renderScale) ? std::clamp(q.renderScale, 0.5f, 1.f) : 1.f;
    now.lensDistortion = q.lensDistortion;
    now.edgeSmoothing = q.edgeSmoothing;
    if (Renderer* r = Renderer::find()) {
        r->setMsaaSamples(now.msaaSamples);
        r->setEdgeSmoothing(now.edgeSmoothing);
        r->setRenderScale(now.renderScale);
    }
}

void RenderSettings::onEnable() { scene().system<RenderWorld>().add(this); }
void RenderSettings::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
