#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace eng {

/// A height field over the object's local XZ plane, centred on its origin: `samplesX` by `samplesZ`
/// heights in metres, row-major by z (index = z * samplesX + x), spanning sizeX by sizeZ metres.
class TerrainCollider : public Collider {
  public:
    /// At least 2 by 2 finite samples and positive sizes; anything else is logged and leaves the terrain as
    /// it was.
    bool setHeights(int samplesX, int samplesZ, std::vector<float> heights, float sizeX, float sizeZ);
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    float sizeX() const { return sizeX_; }
    float sizeZ() const { return sizeZ_; }
    const std::vector<float>& heights() const { return heights_; }

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    Vec3 shapeOffset(const Vec3& scale) const override;
    bool concave() const override { return true; }

  private:
    int samplesX_ = 0, samplesZ_ = 0;
    float sizeX_ = 0, sizeZ_ = 0;
    float minHeight_ = 0, maxHeight_ = 0;
    std::vector<float> heights_;
};

} // namespace eng
