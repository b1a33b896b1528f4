#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

class Collider;
class Object;
class Rigidbody;
class Transform;

/// One ray or cast hit. Pointers stay valid until the end of the frame (destruction is deferred).
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's rigid body, or null
    /// The rigid body's transform, or the collider's when it has none (the object's tag and layer are there).
    Transform* transform = nullptr;
    /// The object `transform` belongs to.
    Object* object() const;
};

} // namespace eng
