/*
 * The sound starts at once, while the push and damage wait in a coroutine. Removal is scheduled
 * first and lies well beyond that wait, so the object is still there when the blast runs.
 */
#include "game/arsenal/explosionForce.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/KitMessages.h"

void explosionForce::onStart() {
    scene().destroy(object(), kLifetime);
    myaudio = getComponent<eng::AudioSource>();
    if (eng::AudioSource* s = myaudio.get(); s && explodeSound) {
        s->setClip(explodeSound);
        s->setPitch(0.8f + 0.2f * eng::Random::value());
        s->play();
    }
    startRoutine(blast(), "blast");
}

eng::Routine explosionForce::blast() {
    co_await eng::waitGameSeconds(kBlastDelay);
    const eng::Vec3 at = transform().position();
    // One "Damage" per collider, so a body made of several colliders is hurt once for each.
    std::vector<eng::Ref<eng::Collider>> hits;
    for (eng::Collider* c : eng::Physics::overlapSphere(at, radius))
        hits.emplace_back(c);
    // Each handle is read again on its turn, because a damage message sent earlier in the loop may
    // have removed a later collider's object.
    for (auto& ref : hits) {
        eng::Collider* c = ref.get();
        if (!c) continue;
        // The push needs a body on the collider's own object, whereas the damage message also
        // climbs to the parents.
        if (auto* body = c->object().getComponent<eng::Rigidbody>())
            body->addExplosionForce(power, at, radius, kUpwards);
        c->object().sendMessageUpwards(kit::kDamage, damage);
    }
}
