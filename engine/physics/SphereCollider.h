#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A sphere collider. Non-uniform scale uses the largest axis.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    /// Negative or non-finite radii are refused with a log line.
    void setRadius(float r);

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;

  private:
    float radius_ = 0.5f;
};

} // namespace eng
