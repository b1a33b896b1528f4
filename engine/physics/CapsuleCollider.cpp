/*
 * Holds a capsule's radius, height and axis and builds the Bullet shape from them under the
 * object's scale; each setter that accepts its value calls `shapeChanged`.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace eng {

void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r) || r < 0.f) {
        Log::errorf("CapsuleCollider on '{}': radius {} refused", object().name(), r);
        return;
    }
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h) || h < 0.f) {
        Log::errorf("CapsuleCollider on '{}': height {} refused", object().name(), h);
        return;
    }
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis a) {
    axis_ = a;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) {
    // Used as an index into `scale`, so the Axis values must follow the component order x, y, z.
    const int axis = int(axis_);
    // The radius follows the larger of the two cross axes, the length its own axis.
    float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(radius_ * cross, 1e-4f);
    // Bullet's length leaves out the caps, while `height_` includes them: height 2 and radius 0.5
    // at scale 1 give 1.
    float mid = std::max(height_ * scale[axis] - 2.f * r, 0.f); // shorter than its caps: a sphere
    switch (axis_) {
    case Axis::X:
        return std::make_unique<btCapsuleShapeX>(r, mid);
    case Axis::Z:
        return std::make_unique<btCapsuleShapeZ>(r, mid);
    // Bullet's plain capsule stands along Y.
    default:
        return std::make_unique<btCapsuleShape>(r, mid);
    }
}

} // namespace eng
