/*
 * Steps the particles with unscaled time while the time scale is below 1; driving_ makes play run
 * once on the return, not every frame.
 */
#include "game/utilities/UnscaledTimeParticle.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

void UnscaledTimeParticle::onFrame() {
    auto* ps = getComponent<eng::ParticleSystem>();
    if (!ps) return;
    if (eng::Time::timeScale() < 1.f) {
        ps->simulate(eng::Time::unscaledDeltaTime(), true, false);
        driving_ = true;
    } else if (driving_) {
        ps->play(true); // stepping by hand paused it
        driving_ = false;
    }
}
