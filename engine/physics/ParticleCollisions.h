#pragma once
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <optional>

namespace eng {

class Collider;
class Object;

/// Where a particle's path met a collider.
struct ParticleHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    Collider* collider = nullptr;
};

/// Tests a particle's path from `from` to `to` against solid colliders on `layerMask` (triggers are
/// ignored). On a hit, calls onParticleHit(hit object) on the particle system object's behaviours and
/// onParticleHit(particle system object) on the hit object's behaviours (and its rigid body's object),
/// at once. Must not be called from inside the physics step.
std::optional<ParticleHit> particleSegmentCast(Object& particleSystemObject, const Vec3& from, const Vec3& to,
                                               uint32_t layerMask);

} // namespace eng
