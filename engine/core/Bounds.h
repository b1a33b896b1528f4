/*
 * A box held as two corners, with faces counted as inside.
 */
#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

/// An axis-aligned box.
struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // Only grows the box. A default box already holds the origin, so start from a first point
    // instead.
    void encapsulate(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

} // namespace eng
