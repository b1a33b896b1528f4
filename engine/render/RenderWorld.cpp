#include "engine/render/RenderWorld.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace eng {

std::vector<Camera*> RenderWorld::camerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

const RenderSettings& RenderWorld::activeSettings() const {
    const RenderSettings* s = settings();
    return s ? *s : RenderSettings::defaults();
}

Camera* RenderWorld::mainCamera() const {
    static const Name mainTag("MainCamera");
    for (Camera* c : cameras_)
        if (c->object().compareTag(mainTag)) return c;
    return nullptr;
}

void RenderWorld::stepParticles(float gameSeconds, float realSeconds) {
    // A system's hit hook may disable others; walk a snapshot and skip the ones that left.
    std::vector<ParticleSystem*> list = particles_;
    for (ParticleSystem* p : list) {
        if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) continue;
        p->engineStep(gameSeconds, realSeconds);
    }
}

// The frame hook carries game time only; the real length of the frame comes from the engine's clock.
void RenderWorld::particles(float dt) { stepParticles(dt, Time::unscaledDeltaTime()); }

} // namespace eng
