/*
 * Casts the weapons' rays from this object's position and turns a hit into a push, a damage
 * message and an impact mark. Bullets and melee share that sequence but differ in where their
 * numbers come from: bullets use the fields that the weapon sets, melee uses constants. The
 * continuous mode casts a straight ray and deals damage only. Bullet marks are chosen by the
 * struck object's tag.
 */
#include "game/arsenal/raycastfire.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/arsenal/KitMessages.h"

namespace {
// Rays pass through trigger zones (ladders, pick-up areas): only solid surfaces stop a shot.
constexpr auto kSolidOnly = eng::QueryTriggers::Ignore;
} // namespace

void raycastfire::fire() {
    // Each projectile scatters, hits and damages on its own.
    for (int i = 0; i < projectilecount; ++i)
        firebullet();
}

eng::Vec3 raycastfire::scattered(float spread) const {
    const eng::Transform& t = transform();
    const float a = eng::Random::range(-spread, spread);
    const float b = eng::Random::range(-spread, spread);
    // The offsets lie across the aim, so the spread grows with distance: 0.02 allows up to 2 m
    // along each axis at 100 m.
    return t.forward() + t.up() * a + t.right() * b;
}

void raycastfire::firebullet() {
    const eng::Vec3 dir = scattered(inaccuracy);
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(transform().position(), dir, hit, range, mask, kSolidOnly)) return;
    // The push follows the aim, not the scattered ray.
    if (hit.rigidbody) hit.rigidbody->addForceAtPosition(transform().forward() * force, hit.point);
    eng::Object* struck = hit.object();
    if (!struck) return;
    // The damage message may destroy the struck object. The handle shows whether it survived, and
    // the tag and the mark are touched only if it did.
    eng::Ref<eng::Object> keep(struck);
    struck->sendMessageUpwards(kit::kDamage, damage);
    if (!keep) return;
    if (const std::string* templ = impactFor(struck->tagName())) placeImpact(*templ, hit);
}

void raycastfire::fireMelee() {
    const eng::Vec3 dir = scattered(kMeleeSpread);
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(transform().position(), dir, hit, kMeleeRange, mask, kSolidOnly)) return;
    if (hit.rigidbody) hit.rigidbody->addForceAtPosition(transform().forward() * kMeleeForce, hit.point);
    eng::Object* struck = hit.object();
    if (!struck) return;
    eng::Ref<eng::Object> keep(struck);
    struck->sendMessageUpwards(kit::kDamage, kMeleeDamage);
    if (!keep) return;
    static const eng::Name flesh("flesh");
    // Anything that isn't flesh gets the melee mark, whatever its tag, whereas a bullet leaves
    // none on an unlisted tag.
    placeImpact(struck->tagName() == flesh ? impactblood : impactmelee, hit);
}

void raycastfire::damageovertime() {
    eng::RaycastHit hit;
    // The result is stored even on a miss, so the flag tells whether the latest ray met something.
    damageovertimehit = eng::Physics::raycast(transform().position(), transform().forward(), hit,
                                              kDamageOverTimeRange, mask, kSolidOnly);
    if (!damageovertimehit) return;
    if (eng::Object* struck = hit.object())
        struck->sendMessageUpwards(kit::kDamage, kDamagePerSecond * eng::Time::deltaTime());
}

const std::string* raycastfire::impactFor(eng::Name tag) const {
    // Tested in this order; the first match wins.
    static const eng::Name untagged("Untagged"), concrete("concrete"), dirt("dirt"), nodecal("nodecal"),
        metal("metal"), wood("wood"), water("water"), glass("glass"), flesh("flesh");
    if (tag == untagged) return &impactnormal;
    if (tag == concrete) return &impactconcrete;
    if (tag == dirt) return &impactdirt;
    if (tag == nodecal) return &impactnodecal;
    if (tag == metal) return &impactmetal;
    if (tag == wood) return &impactwood;
    if (tag == water) return &impactwater;
    if (tag == glass) return &impactglass;
    if (tag == flesh) return &impactblood;
    // An unknown tag means no mark; the push and the damage have already been applied by then.
    return nullptr;
}

void raycastfire::placeImpact(const std::string& templ, const eng::RaycastHit& hit) const {
    // A hit without a transform is skipped because the mark would have nothing to be attached to.
    if (templ.empty() || !hit.transform) return;
    const eng::Quat onSurface = eng::math::fromToRotation(eng::math::up(), hit.normal);
    const float turn = float(eng::Random::range(-90, 90)); // whole degrees, +90 excluded
    // The random turn is applied first, about the template's own up axis, and then tilted onto the
    // surface. The mark therefore spins in the plane of the surface and stays flat against it.
    const eng::Quat rot = onSurface * eng::math::angleAxis(turn, eng::math::up());
    eng::Object* effect = eng::Templates::spawn(templ, hit.point, rot);
    if (!effect) return;
    // The mark moves with what it marks.
    effect->transform().setParent(hit.transform, true);
}
