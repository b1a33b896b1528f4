#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

/// A half-line: origin and unit direction.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace eng
