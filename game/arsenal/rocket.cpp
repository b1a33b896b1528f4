/*
 * Pushes itself forward each frame until its first contact, which spawns the explosion and
 * destroys the object ahead of the removal scheduled at creation.
 */
#include "game/arsenal/rocket.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

void rocket::onCreate() { scene().destroy(object(), waitTime); }

void rocket::onFrame() {
    if (auto* body = getComponent<eng::Rigidbody>()) body->addRelativeForce(eng::Vec3(0, 0, speed));
}

void rocket::onContactEnter(const eng::Collision&) {
    if (burst_) return; // several contacts in one step: one explosion
    burst_ = true;
    // With no template set, the rocket vanishes without an effect.
    if (!explosion.empty()) eng::Templates::spawn(explosion, transform().position(), eng::Quat(1, 0, 0, 0));
    scene().destroy(object());
}
