#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

/// Base of every collider. A collider joins the nearest enabled rigid body on its object or above it;
/// without one it is static and follows its object's transform.
class Collider : public Behaviour {
  public:
    Collider();
    ~Collider() override;

    /// A trigger senses overlaps (trigger hooks) but doesn't push anything.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);
    /// Offset of the shape in the object's local space (scaled with it).
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    /// Surface friction, 0 and up; rigid bodies use their first collider's.
    float friction() const { return friction_; }
    void setFriction(float f);
    /// 0 (no bounce) to 1.
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    /// The rigid body this collider belongs to, or null when static.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// World-space box around the collider at its object's current pose; a point at the object when not in a
    /// world.
    Bounds bounds() const;
    /// A ray against this collider alone.
    bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance) const;

    void onEnable() override;
    void onDisable() override;

  protected:
    /// The Bullet shape for this collider at the given object scale, or null when there is nothing to collide
    /// with.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) = 0;
    /// Where the shape's origin sits in the object's (rotated, unscaled) frame.
    virtual Vec3 shapeOffset(const Vec3& scale) const { return center_ * scale; }
    /// Triangle meshes and height fields can't be part of a moving compound.
    virtual bool concave() const { return false; }
    /// Character controllers stand alone even under a rigid body.
    virtual bool joinsRigidbody() const { return true; }
    /// Controllers stay upright whatever their object's rotation.
    virtual bool upright() const { return false; }
    /// Call after changing anything buildShape reads.
    void shapeChanged();
    PhysicsWorld* world() const { return world_; }
    btCollisionObject* standaloneObject() const { return standalone_.get(); }

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    bool trigger_ = false;
    Vec3 center_{0};
    float friction_ = 0.6f;
    float bounciness_ = 0.f;

    // Kept by the world.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> standalone_; // when not a child of a rigid body's compound
    bool inCompound_ = false;
    uint32_t syncedVersion_ = 0;
    Vec3 syncedScale_{1};
    int syncedLayer_ = -1;
    // Where it sat in the hierarchy when it last chose its body. Weak, so a new transform at a freed
    // one's address is never taken for the old one.
    Ref<const Transform> syncedParent_;
    Ref<const Transform> syncedRoot_;
    int worldIndex_ = -1;
};

} // namespace eng
