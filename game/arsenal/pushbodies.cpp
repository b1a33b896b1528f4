/*
 * Sets the velocity of a non-kinematic body the controller runs into.
 */
#include "game/arsenal/pushbodies.h"

#include "engine/physics/ControllerHit.h"
#include "engine/physics/Rigidbody.h"

void pushbodies::onControllerHit(const eng::ControllerHit& hit) {
    eng::Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic()) return;
    if (hit.moveDirection.y < -0.3f) return; // what the player stands on isn't pushed
    // Replaces the body's velocity instead of adding to it, so repeated contacts don't build up
    // speed; vertical motion is zeroed.
    body->setVelocity(eng::Vec3(hit.moveDirection.x, 0.f, hit.moveDirection.z) * pushPower);
}
