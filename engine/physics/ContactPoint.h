#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

class Collider;

/// One point of a contact, seen from the object receiving the hook.
struct ContactPoint {
    Vec3 point{0};        // world position, halfway between the two surfaces
    Vec3 normal{0, 1, 0}; // world direction pointing from the other collider towards this one
    float separation = 0; // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace eng
