#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

class CharacterController;
class Collider;
class Object;
class Rigidbody;
class Transform;

/// What a character controller bumped into during a move, as handed to onControllerHit.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's rigid body, or null
    Transform* transform = nullptr; // the collider's transform
    Object* object = nullptr;       // the collider's object
    Vec3 point{0};                  // world contact point
    Vec3 normal{0, 1, 0};           // surface normal at the point, facing the controller
    Vec3 moveDirection{0};          // unit direction of the motion that led to the hit
    float moveLength = 0;           // how far the controller had gone in that motion before the hit
};

} // namespace eng
