/*
 * Sets the velocity once at start, so later changes to the field move nothing.
 */
#include "game/wildlife/RagdollForce.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

void RagdollForce::onStart() {
    // One NaN or infinite component rejects the whole vector before any body receives it.
    if (!eng::math::isFinite(startingVelocity)) {
        eng::Log::warningf("RagdollForce on '{}': starting velocity is not finite; the body starts at rest",
                           object().name());
        return;
    }
    for (eng::Rigidbody* body : object().getComponentsInChildren<eng::Rigidbody>())
        body->setVelocity(startingVelocity);
}
