#pragma once
#include "engine/core/MathUtil.h"

#include <cstdint>

namespace eng {

/// The game's one random source. Integer ranges exclude the upper bound; float ranges include it.
class Random {
  public:
    static void seed(uint64_t s);
    /// [min, max); returns min when max <= min.
    static int range(int min, int max);
    /// [min, max], in either order.
    static float range(float min, float max);
    /// [0, 1].
    static float value();
    static Vec3 insideUnitSphere();
    static Vec3 onUnitSphere();
    static Vec2 insideUnitCircle();
    /// A rotation drawn uniformly over all orientations.
    static Quat rotationUniform();
};

} // namespace eng
