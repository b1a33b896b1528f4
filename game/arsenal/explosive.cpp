/*
 * Damage only lowers the hitpoints; the frame update notices when they run out and does the rest
 * in one pass: wreck, explosion, push, removal.
 */
#include "game/arsenal/explosive.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/KitMessages.h"

#include <vector>

const eng::MethodTable& explosive::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDamage, &explosive::Damage);
        return m;
    }();
    return t;
}

void explosive::onFrame() {
    // The flag is set before anything spawns, so the sequence can't run twice.
    if (spent_ || hitpoints > 0.f) return;
    spent_ = true;
    const eng::Vec3 at = transform().position();
    if (!spawnobject.empty()) eng::Templates::spawn(spawnobject, at, transform().rotation());
    if (!explosion.empty()) eng::Templates::spawn(explosion, at, eng::Quat(1, 0, 0, 0));
    // One entry per collider, so a body with two colliders in range is pushed twice. The prop's
    // own body is left out.
    std::vector<eng::Rigidbody*> bodies;
    for (eng::Collider* c : eng::Physics::overlapSphere(at, radius))
        if (eng::Rigidbody* b = c->attachedRigidbody(); b && b->object().getComponent<explosive>() != this)
            bodies.push_back(b);
    for (eng::Rigidbody* b : bodies)
        b->addExplosionForce(power, at, radius, kUpwards);
    scene().destroy(object());
}
