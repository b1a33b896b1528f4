/*
 * Casts a particle's path for one move as a ray through the scene's physics world and, on a hit,
 * tells the behaviours of the objects involved before returning. particleSegmentCast makes the
 * cast and guards the objects with Refs, and tell runs the hooks of one object at a time.
 */
#include "engine/physics/ParticleCollisions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace eng {

namespace {

void tell(Object& receiver, Object& other) {
    if (receiver.isDestroying() || !receiver.activeInHierarchy()) return;
    std::vector<Ref<Behaviour>> bs;
    for (auto& c : receiver.components())
        if (auto b = dynamic_cast<Behaviour*>(c.get())) bs.emplace_back(b);
    Ref<Object> otherRef(&other);
    // The other object is tested before each call, since an earlier hook may have destroyed it.
    for (auto& r : bs)
        if (Behaviour* b = r.get(); b && b->isActiveAndEnabled() && otherRef) b->onParticleHit(other);
}

} // namespace

std::optional<ParticleHit> particleSegmentCast(Object& ps, const Vec3& from, const Vec3& to,
                                               uint32_t layerMask) {
    if (!math::isFinite(from) || !math::isFinite(to)) {
        Log::errorf("Particles on '{}': non-finite particle path refused", ps.name());
        return std::nullopt;
    }
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // A path this short gives no reliable direction to cast along.
    if (len < 1e-7f) return std::nullopt;
    RaycastHit hit;
    if (!ps.scene().system<PhysicsWorld>().raycast(from, d, len, &hit, layerMask, QueryTriggers::Ignore))
        return std::nullopt;
    ParticleHit out{hit.point, hit.normal, hit.collider};
    Ref<Object> psRef(&ps);
    Ref<Object> hitObj(&hit.collider->object());
    Rigidbody* rb = hit.collider->attachedRigidbody();
    // Left null when the body is on the collider's own object, which would otherwise be told
    // twice.
    Ref<Object> bodyObj(rb && &rb->object() != &hit.collider->object() ? &rb->object() : nullptr);
    if (psRef && hitObj) tell(ps, *hitObj);
    if (psRef && hitObj) tell(*hitObj, ps);
    if (psRef && bodyObj) tell(*bodyObj, ps);
    return out;
}

} // namespace eng
