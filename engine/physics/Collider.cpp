/*
 * Keeps the settings common to all colliders and passes each change on. The setters check their
 * input, store it and call shapeChanged, which hands the collider to its world. Enabling adds the
 * collider to the scene's PhysicsWorld, while disabling or destroying it takes it out again.
 * Queries also run through that world, so raycast finds nothing until the collider is in one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace eng {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->removeCollider(*this);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    shapeChanged();
}

void Collider::setCenter(const Vec3& c) {
    if (!math::isFinite(c)) {
        Log::errorf("Collider on '{}': non-finite centre refused", object().name());
        return;
    }
    center_ = c;
    shapeChanged();
}

void Collider::setFriction(float f) {
    if (!std::isfinite(f) || f < 0.f) {
        Log::errorf("Collider on '{}': friction {} refused", object().name(), f);
        return;
    }
    friction_ = f;
    shapeChanged();
}

void Collider::setBounciness(float b) {
    if (!std::isfinite(b)) {
        Log::errorf("Collider on '{}': bounciness {} refused", object().name(), b);
        return;
    }
    // Clamped rather than refused: 1.5 is stored as 1 and -0.2 as 0.
    bounciness_ = math::clamp01(b);
    shapeChanged();
}

// Outside a world the built shape is simply dropped, as it may rest on values that have just
// changed.
void Collider::shapeChanged() {
    if (world_)
        world_->colliderChanged(*this);
    else
        shape_.reset();
}

Bounds Collider::bounds() const {
    Bounds b;
    if (!world_ || !shape_) {
        b.min = b.max = transform().position();
        return b;
    }
    // Brings pending transform changes into the world before the box is measured.
    world_->syncTransforms();
    btVector3 lo, hi;
    shape_->getAabb(PhysicsWorld::colliderPose(*this), lo, hi);
    b.min = bt::vec(lo);
    b.max = bt::vec(hi);
    return b;
}

bool Collider::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const {
    return world_ && world_->raycastCollider(*this, origin, direction, maxDistance, hit);
}

} // namespace eng
