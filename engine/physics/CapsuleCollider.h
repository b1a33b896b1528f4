#pragma once
#include "engine/physics/Collider.h"

namespace eng {

/// A capsule collider along one local axis; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Axis direction() const { return axis_; }
    void setDirection(Axis a);

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis axis_ = Axis::Y;
};

} // namespace eng
