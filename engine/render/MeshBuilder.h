#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace eng {

/// Composes one model from parts, each placed, scaled and coloured, into one mesh (one draw call per
/// material). Parts may go to different sub-meshes, so one model can carry several materials.
class MeshBuilder {
  public:
    /// Adds a part placed by position, rotation and scale, its vertex colours multiplied by `color`.
    MeshBuilder& add(const Mesh& part, const Vec3& position = Vec3(0),
                     const Quat& rotation = Quat(1, 0, 0, 0), const Vec3& scale = Vec3(1),
                     const Vec4& color = Vec4(1), int subMesh = 0);
    /// Adds a part placed by a matrix.
    MeshBuilder& add(const Mesh& part, const Mat4& placement, const Vec4& color = Vec4(1), int subMesh = 0);
    /// The composed mesh; sub-meshes 0..highest used, in order.
    Mesh build(bool flatShaded = false) const;
    std::shared_ptr<Mesh> buildShared(bool flatShaded = false) const {
        return Mesh::share(build(flatShaded));
    }
    bool empty() const { return parts_.empty(); }

  private:
    struct Part {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        int subMesh;
    };
    std::vector<Part> parts_;
};

} // namespace eng
