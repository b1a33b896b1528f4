/*
 * Moves by a share of the remaining gap on each physics step, so it slows as it nears the target;
 * without a target at start it disables itself.
 */
#include "game/wildlife/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

void CameraFollow::onStart() {
    if (!target) {
        setEnabled(false);
        return;
    }
    thisTransform = &transform();
    if (!std::isfinite(followLerpFactor)) {
        eng::Log::errorf("CameraFollow on '{}': followLerpFactor is not finite; using 5", object().name());
        followLerpFactor = 5.f;
    }
}

void CameraFollow::onPhysicsStep() {
    eng::Object* t = target.get();
    if (!t || !thisTransform) return; // the target went away after start
    const eng::Vec3 own = thisTransform->position();
    // Capped at 1 to prevent overshoot: factor 5 with a 0.02 s step closes 0.1 of the gap.
    const float k = std::min(1.f, followLerpFactor * eng::Time::fixedDeltaTime());
    thisTransform->setPosition(own + (t->transform().position() - own) * k);
}
