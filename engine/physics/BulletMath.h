#pragma once
#include "engine/core/MathUtil.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

// Conversions between our maths types and Bullet's. Both use the same component order, so the
// frame's handedness carries through unchanged.
namespace eng::bt {

inline btVector3 vec(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 vec(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion quat(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat quat(const btQuaternion& q) {
    return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}
inline btTransform pose(const Vec3& p, const Quat& r) { return btTransform(quat(r), vec(p)); }
inline Vec3 position(const btTransform& t) { return vec(t.getOrigin()); }
inline Quat rotation(const btTransform& t) { return quat(t.getRotation()); }

} // namespace eng::bt
