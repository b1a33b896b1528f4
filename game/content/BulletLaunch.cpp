/*
 * Sets the rigid body's velocity once at start; without a body nothing happens.
 */
#include "game/content/BulletLaunch.h"

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

void BulletLaunch::onStart() {
    if (auto* body = getComponent<eng::Rigidbody>()) body->setVelocity(transform().forward() * speed);
}
