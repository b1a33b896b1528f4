#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/ForceMode.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btEmptyShape;

namespace eng {

class Collider;
class PhysicsWorld;

/// Axes a rigid body may not move or turn along; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
/// True when every flag of `flags` is set in `set`.
constexpr bool hasAll(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) == flags; }

/// A simulated body. Its colliders are those on its object and below, up to the next rigid body. A dynamic
/// body writes its pose to the transform after each step; moving the transform from game code teleports it.
/// A kinematic body follows its transform and pushes dynamic ones.
class Rigidbody : public Behaviour {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    /// Kilograms, above 0; anything else is refused with a log line.
    void setMass(float kg);
    /// Linear drag, 0 and up: the velocity falls by a factor 1 / (1 + drag * dt) each step.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);

    /// Metres per second.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    /// The velocity of the body at a world point (spin included).
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints flags);
    bool freezeRotation() const { return hasAll(constraints_, RigidbodyConstraints::FreezeRotation); }
    void setFreezeRotation(bool on);

    /// Centre of mass in the object's local space; by default the volume-weighted middle of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A force along the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Torque about world axes (N m, or rad/s^2, N m s, rad/s depending on the mode).
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force applied at a world point, which also turns the body.
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    /// A push away from `center` of strength `power`, falling off linearly to 0 at `radius` (0: no falloff).
    /// `upwardsModifier` moves the point the push comes from that far below the centre, lifting the body.
    void addExplosionForce(float power, const Vec3& center, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    /// Moves the body by its transform: kinematic bodies sweep there in the next step, dynamic ones teleport.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& r);

    bool isSleeping() const;
    void wakeUp();
    void sleep();
    /// Continuous collision for small fast bodies, so they don't tunnel through thin colliders.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool on);

    /// The colliders that make up this body.
    const std::vector<Collider*>& colliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    void applyProperties();
    bool dynamic() const { return !kinematic_; }
    Vec3 comLocal() const; // local centre of mass actually used

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool continuous_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec3 velocity_{0}, angularVelocity_{0}; // kept while the body isn't in a world
    Vec3 customCom_{0};
    bool hasCustomCom_ = false;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    std::vector<Collider*> colliders_;
    Vec3 autoCom_{0};
    Vec3 prevVelocity_{0};
    bool rebuild_ = true;
    bool inWorld_ = false;
    uint32_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    float dampingDt_ = -1.f; // the step length the Bullet damping was worked out for
    int worldIndex_ = -1;
};

} // namespace eng
