/*
 * Holds a box's size and builds the Bullet shape for it; a changed size is announced through
 * `shapeChanged`.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace eng {

void BoxCollider::setSize(const Vec3& s) {
    if (!math::isFinite(s) || s.x < 0 || s.y < 0 || s.z < 0) {
        Log::errorf("BoxCollider on '{}': size ({}, {}, {}) refused", object().name(), s.x, s.y, s.z);
        return;
    }
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) {
    // Bullet wants half the edge lengths. The floor keeps a size or scale of zero from giving a
    // flat box.
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(bt::vec(half));
    // Bullet's margin sits inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A half extent of 0.05 gets a margin of 0.025, one of 0.5 gets 0.04.
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

} // namespace eng
