#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace eng {

class Mesh;
class Material;

/// Draws a mesh with its object's transform. Sub-mesh i uses material i; a material past the last
/// sub-mesh draws the last sub-mesh again (an extra pass), a sub-mesh past the last material is not drawn,
/// and a null material (or none at all) draws grey. Renderers sharing mesh and material are drawn
/// together in one instanced call.
class MeshRenderer : public Behaviour {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;

    /// Drawn only this near the camera, in metres at a 60 degree view (a narrower view sees farther);
    /// scaled by the graphics setting's detail. 0: as far as the camera sees.
    float drawDistance = 0.f;
    /// A cheaper mesh of the same materials drawn beyond `lodDistance` (metres, scaled like drawDistance). A
    /// mesh in cells (Mesh::cells) is culled and given its detail cell by cell, from the distance to each.
    std::shared_ptr<Mesh> lodMesh;
    float lodDistance = 0.f;

    /// The first material, or null.
    const std::shared_ptr<Material>& material() const;
    /// Replaces the first material (adds one when there is none).
    void setMaterial(std::shared_ptr<Material> m);

    void onEnable() override;
    void onDisable() override;
};

} // namespace eng
