#pragma once
#include "engine/physics/ContactPoint.h"

#include <vector>

namespace eng {

class Collider;
class Object;
class Rigidbody;
class Transform;

/// A contact between two solid colliders, as handed to onContactEnter/Stay/Exit. Everything here is seen
/// from the receiving object: `collider` is the other one. Pointers are valid for the hook call only.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, or null
    Transform* transform = nullptr;   // the other rigid body's transform, or the other collider's
    Object* object = nullptr;         // the object `transform` belongs to
    Collider* thisCollider = nullptr; // the receiver's collider in this contact
    /// How fast this side moves against the other, before the step that found the contact (m/s).
    Vec3 relativeVelocity{0};
    /// Contact points of this step; empty on exit.
    std::vector<ContactPoint> contacts;
};

} // namespace eng
