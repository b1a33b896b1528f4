/*
 * Supplies Bullet's sphere for a collider: setRadius stores an accepted radius and calls
 * shapeChanged, and buildShape multiplies it by the largest scale axis, with a floor of 1e-4 so
 * that radius 0 still gives a sphere.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r) || r < 0.f) {
        Log::errorf("SphereCollider on '{}': radius {} refused", object().name(), r);
        return;
    }
    radius_ = r;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) {
    float s = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(radius_ * s, 1e-4f));
}

} // namespace eng
