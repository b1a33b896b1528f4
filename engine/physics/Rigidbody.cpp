/*
 * Turns game-code settings and pushes into changes on one Bullet body, which exists separately
 * from this component's own fields. Setters check their input, store it, then either write
 * straight to the body or tell PhysicsWorld that the mass, kinematic state or centre of mass
 * changed. Force methods first sync moved transforms, then act on the body and wake it; they do
 * nothing for kinematic or unregistered bodies. Moves go through the transform instead, and the
 * world carries them over to Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace eng {

namespace {

// Forces need the body's mass and inertia as they are now, not as they were at the last step.
bool ready(PhysicsWorld* w, bool kinematic) {
    // This stops the force methods before they touch Bullet, so a force on a kinematic body is
    // dropped rather than stored for later.
    if (!w || kinematic) return false;
    w->syncTransforms();
    return true;
}

bool finiteOrLog(const Vec3& v, const char* what, const Object& o) {
    if (math::isFinite(v)) return true;
    Log::errorf("Rigidbody on '{}': non-finite {} refused", o.name(), what);
    return false;
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world keeps raw pointers to its bodies, so one that is still registered has to be taken
    // out before its memory goes.
    if (world_) world_->removeRigidbody(*this);
}

void Rigidbody::onEnable() { scene().system<PhysicsWorld>().addRigidbody(*this); }

void Rigidbody::onDisable() {
    if (world_) world_->removeRigidbody(*this);
}

void Rigidbody::setMass(float kg) {
    // NaN compares false with everything, so the range test alone would let it through. Zero is
    // refused too, because Bullet treats a massless body as static.
    if (!std::isfinite(kg) || kg <= 0.f) {
        Log::errorf("Rigidbody on '{}': mass {} refused; it stays {}", object().name(), kg, mass_);
        return;
    }
    mass_ = kg;
    if (world_) world_->rigidbodyChanged(*this);
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d) || d < 0.f) {
        Log::errorf("Rigidbody on '{}': drag {} refused", object().name(), d);
        return;
    }
    drag_ = d;
    // No step length is negative, so -1 marks the Bullet damping as out of date after a drag
    // change.
    dampingDt_ = -1.f;
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0.f) {
        Log::errorf("Rigidbody on '{}': angular drag {} refused", object().name(), d);
        return;
    }
    angularDrag_ = d;
    dampingDt_ = -1.f;
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (body_) {
        applyProperties();
        // Changing gravity doesn't wake a sleeping body by itself; without this it would stay
        // hanging or resting as before.
        if (inWorld_ && dynamic()) body_->activate(true);
    }
}

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (world_) world_->rigidbodyChanged(*this);
}

// Inside a world Bullet's value counts, as the simulation changes it; the stored one answers only
// while there is no simulated body.
Vec3 Rigidbody::velocity() const { return body_ && world_ ? bt::vec(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!finiteOrLog(v, "velocity", object())) return;
    velocity_ = v;
    if (!body_ || !world_ || kinematic_) return;
    // Bullet's setter ignores the linear factor, so frozen axes are zeroed by hand: with X frozen,
    // (3, 1, 0) becomes (0, 1, 0).
    body_->setLinearVelocity(bt::vec(v) * body_->getLinearFactor());
    body_->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ && world_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!finiteOrLog(w, "angular velocity", object())) return;
    angularVelocity_ = w;
    if (!body_ || !world_ || kinematic_) return;
    body_->setAngularVelocity(bt::vec(w) * body_->getAngularFactor());
    body_->activate(true);
}

Vec3 Rigidbody::pointVelocity(const Vec3& p) const {
    if (!math::isFinite(p)) return velocity();
    // Spin adds the cross product with the arm from the centre of mass: spin (0, 0, 2) and arm (3,
    // 0, 0) add (0, 6, 0).
    return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

void Rigidbody::setConstraints(RigidbodyConstraints flags) {
    constraints_ = flags;
    if (body_) applyProperties();
}

void Rigidbody::setFreezeRotation(bool on) {
    // Only position flags survive, so switching off also clears rotation axes that were frozen one
    // by one through setConstraints.
    auto keep = constraints_ & RigidbodyConstraints::FreezePosition;
    setConstraints(on ? keep | RigidbodyConstraints::FreezeRotation : keep);
}

Vec3 Rigidbody::comLocal() const { return hasCustomCom_ ? customCom_ : autoCom_; }

Vec3 Rigidbody::centerOfMass() const {
    // The automatic centre depends on the colliders, so pending changes are synced before it is
    // read.
    if (world_) world_->syncTransforms();
    return comLocal();
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (!finiteOrLog(local, "centre of mass", object())) return;
    customCom_ = local;
    hasCustomCom_ = true;
    if (world_) world_->rigidbodyChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    hasCustomCom_ = false;
    if (world_) world_->rigidbodyChanged(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * centerOfMass();
}

// Pushes constraints, gravity and continuous collision to Bullet; callers must make sure body_
// exists.
void Rigidbody::applyProperties() {
    btRigidBody& b = *body_;
    auto f = [this](RigidbodyConstraints c) { return hasAll(constraints_, c) ? 0.f : 1.f; };
    b.setLinearFactor(btVector3(f(RigidbodyConstraints::FreezePositionX),
                                f(RigidbodyConstraints::FreezePositionY),
                                f(RigidbodyConstraints::FreezePositionZ)));
    b.setAngularFactor(btVector3(f(RigidbodyConstraints::FreezeRotationX),
                                 f(RigidbodyConstraints::FreezeRotationY),
                                 f(RigidbodyConstraints::FreezeRotationZ)));
    if (useGravity_ && world_) {
        // Bullet hands the world's gravity to bodies without this flag, so it has to be set along
        // with zero gravity to keep a body weightless.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(bt::vec(world_->gravity()));
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    // Continuous collision: sweep a sphere a bit smaller than the body once it moves more than half its size
    // a step.
    if (continuous_ && b.getCollisionShape()) {
        btVector3 lo, hi;
        // The identity transform measures the shape in its own frame, so the result doesn't vary
        // with the body's rotation. A smallest side of 0.2 gives a threshold of 0.1 and a sphere
        // radius of 0.08.
        b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 d = hi - lo;
        float smallest = float(std::min({d.x(), d.y(), d.z()}));
        b.setCcdMotionThreshold(smallest * 0.5f);
        b.setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        // A zero threshold switches Bullet's continuous test off.
        b.setCcdMotionThreshold(0);
    }
}

void Rigidbody::setContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) applyProperties();
}

bool Rigidbody::isSleeping() const { return body_ && world_ && !kinematic_ && !body_->isActive(); }

void Rigidbody::wakeUp() {
    if (body_ && world_ && !kinematic_) body_->activate(true);
}

void Rigidbody::sleep() {
    if (!body_ || !world_ || kinematic_) return;
    // Velocities are cleared first, otherwise the body would carry on with its old motion when
    // woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(ISLAND_SLEEPING);
}

// ---- Forces ----

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!finiteOrLog(force, "force", object()) || !body_ || !ready(world_, kinematic_)) return;
    btRigidBody& b = *body_;
    const btVector3 f = bt::vec(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by mass when integrating, so multiplying here cancels it: 3 m/s^2 on 2 kg
        // becomes 6 N.
        b.applyCentralForce(f * mass_);
        break;
    case ForceMode::Impulse:
        b.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
        break;
    }
    // Bullet doesn't integrate sleeping bodies, so the push would have no effect without waking
    // this one.
    b.activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    if (!finiteOrLog(force, "force", object())) return;
    addForce(transform().rotation() * force, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!finiteOrLog(torque, "torque", object()) || !body_ || !ready(world_, kinematic_)) return;
    btRigidBody& b = *body_;
    const btVector3 t = bt::vec(torque);
    // Acceleration and velocity change ignore the inertia: scale them back up by the world inertia tensor.
    auto throughInertia = [&b](const btVector3& v) {
        btMatrix3x3 inv = b.getInvInertiaTensorWorld();
        // A nearly singular inverse, as with locked inertia, can't be inverted sensibly, so no
        // torque results. Otherwise an inertia of 4 and a wanted 3 rad/s^2 give a torque of 12.
        if (std::abs(inv.determinant()) < 1e-20f) return btVector3(0, 0, 0);
        return inv.inverse() * v;
    };
    switch (mode) {
    case ForceMode::Force:
        b.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        b.applyTorque(throughInertia(t));
        break;
    case ForceMode::Impulse:
        b.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
        break;
    }
    b.activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    if (!finiteOrLog(torque, "torque", object())) return;
    addTorque(transform().rotation() * torque, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (!finiteOrLog(force, "force", object()) || !finiteOrLog(position, "force position", object())) return;
    if (!body_ || !ready(world_, kinematic_)) return;
    btRigidBody& b = *body_;
    // Bullet expects the point as a world-space offset from the centre of mass, not as a position.
    const btVector3 rel = bt::vec(position) - b.getCenterOfMassPosition();
    const btVector3 f = bt::vec(force);
    switch (mode) {
    case ForceMode::Force:
        b.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        b.applyForce(f * mass_, rel);
        break;
    case ForceMode::Impulse:
        b.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        // Only mass is cancelled here, so the resulting spin still depends on the body's inertia,
        // unlike in addTorque.
        b.applyImpulse(f * mass_, rel);
        break;
    }
    b.activate(true);
}

void Rigidbody::addExplosionForce(float power, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(power) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !finiteOrLog(center, "explosion centre", object())) {
        Log::errorf("Rigidbody on '{}': explosion with non-finite values refused", object().name());
        return;
    }
    if (!body_ || !ready(world_, kinematic_)) return;
    const Vec3 body = worldCenterOfMass();
    const float dist = glm::length(body - center);
    // Leaving at the radius also keeps the falloff below from turning negative and pulling bodies
    // inwards. A radius of 0 or less skips both the limit and the falloff.
    if (radius > 0.f && dist >= radius) return;
    const float strength = radius > 0.f ? power * (1.f - dist / radius) : power;
    // Pushing from below the centre tilts the push upwards.
    Vec3 dir = body - (center - Vec3(0, upwardsModifier, 0));
    // Falloff uses the real centre, direction the lowered one. With the centre at the origin, body
    // at (3, 0, 0), power 100, radius 10 and modifier 4, strength is 70 and direction (0.6, 0.8,
    // 0). When both points coincide, the push goes straight up.
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
    addForce(dir * strength, mode);
}

void Rigidbody::movePosition(const Vec3& p) {
    // Only the transform is written; the world notices the move at its next sync.
    if (finiteOrLog(p, "position", object())) transform().setPosition(p);
}

void Rigidbody::moveRotation(const Quat& r) {
    if (!math::isFinite(r)) {
        Log::errorf("Rigidbody on '{}': non-finite rotation refused", object().name());
        return;
    }
    transform().setRotation(r);
}

} // namespace eng
