#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <memory>
#include <vector>

namespace eng {

class Material;

/// A ribbon through points that always faces the camera, its width and colour running from start to end.
class LineRenderer : public Behaviour {
  public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true; // otherwise the points follow the object's transform
    bool loop = false;         // joins the last point back to the first
    float startWidth = 0.1f, endWidth = 0.1f;
    Vec4 startColor{1}, endColor{1};
    /// Null draws unlit with the colours alone.
    std::shared_ptr<Material> material;

    void setPositions(std::vector<Vec3> points) { positions = std::move(points); }
    void setPosition(int index, const Vec3& p);
    int positionCount() const { return int(positions.size()); }
    /// The points in world space.
    std::vector<Vec3> worldPositions() const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
