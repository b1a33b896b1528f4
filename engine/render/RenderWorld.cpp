#include "engine/render/RenderWorld.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace eng {

std::vector<Camera*> RenderWorld::camerasByDepth() const {
    std::vector<Camera*> out = cameras_;
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderWorld::particles(float dt) {
    const float real = Engine::get().time().unscaledDeltaTime;
    // A system's hit hook may disable others; walk a snapshot and skip the ones that left.
    std::vector<ParticleSystem*> list = particles_;
    for (ParticleSystem* p : list) {
        if (std::find(particles_.begin(), particles_.end(), p) == particles_.end()) continue;
        p->engineStep(dt, real);
    }
}

} // namespace eng
