/*
 * Turns a grid of height samples into a Bullet height field. setHeights checks its whole input
 * before it stores anything, then calls shapeChanged. buildShape hands the stored samples to
 * Bullet, and shapeOffset shifts the result so that heights keep their values relative to the
 * collider's centre; both rely on the height range worked out in setHeights.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace eng {

bool TerrainCollider::setHeights(int samplesX, int samplesZ, std::vector<float> heights, float sizeX,
                                 float sizeZ) {
    // The product is taken in size_t, since two large int counts could overflow.
    if (samplesX < 2 || samplesZ < 2 || heights.size() != size_t(samplesX) * size_t(samplesZ) ||
        !std::isfinite(sizeX) || !std::isfinite(sizeZ) || sizeX <= 0.f || sizeZ <= 0.f) {
        Log::errorf("TerrainCollider on '{}': {} x {} samples ({} given) over {} x {} m refused",
                    object().name(), samplesX, samplesZ, heights.size(), sizeX, sizeZ);
        return false;
    }
    if (std::any_of(heights.begin(), heights.end(), [](float h) { return !std::isfinite(h); })) {
        Log::errorf("TerrainCollider on '{}': non-finite heights refused", object().name());
        return false;
    }
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    minHeight_ = *lo;
    maxHeight_ = std::max(*hi, *lo + 1e-3f); // a flat field still needs a little thickness
    heights_ = std::move(heights);
    shapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> TerrainCollider::buildShape(const Vec3& scale) {
    if (heights_.empty()) return nullptr;
    // Bullet keeps this pointer rather than copying the samples, so the shape depends on heights_
    // staying in place. Axis 1 makes y point up.
    auto field = std::make_unique<btHeightfieldTerrainShape>(samplesX_, samplesZ_, heights_.data(),
                                                             minHeight_, maxHeight_, 1, false);
    // Bullet spaces samples one unit apart before scaling: 5 samples over 100 m make 4 cells, so
    // 25 m each.
    field->setLocalScaling(
        btVector3(sizeX_ / float(samplesX_ - 1) * scale.x, scale.y, sizeZ_ / float(samplesZ_ - 1) * scale.z));
    field->buildAccelerator(); // rays walk the grid instead of testing every cell under their box
    return field;
}

// Heights from 0 to 10 get an offset of 5 in y, which puts a sample of 0 back at the centre's own
// level.
Vec3 TerrainCollider::shapeOffset(const Vec3& scale) const {
    // Bullet centres the field on the middle of its height range.
    return (center() + Vec3(0, (minHeight_ + maxHeight_) * 0.5f, 0)) * scale;
}

} // namespace eng
