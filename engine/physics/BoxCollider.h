#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A box collider; `size` is the full edge lengths in the object's local space.
class BoxCollider : public Collider {
  public:
    const Vec3& size() const { return size_; }
    /// Negative or non-finite sizes are refused with a log line.
    void setSize(const Vec3& s);

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;

  private:
    Vec3 size_{1};
};

} // namespace eng
