#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

class btTriangleMesh;

namespace eng {

/// A static triangle mesh. On a moving rigid body it only senses (queries and triggers), it doesn't push.
class MeshCollider : public Collider {
  public:
    MeshCollider();
    ~MeshCollider() override;
    /// Triangles as index triples into `vertices` (object-local). Bad indices drop their triangle with a log
    /// line.
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

  protected:
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    bool concave() const override { return true; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    std::unique_ptr<btTriangleMesh> mesh_; // the shape reads it; lives as long as the shape
};

} // namespace eng
