#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace eng {

class Camera;
class Material;
class RenderWorld;
class ParticleSystem;
class LineRenderer;

/// What one camera draws this frame, worked out on the CPU: visible renderers grouped into instanced
/// batches of equal mesh, sub-mesh and material, and the transparent things sorted back to front.
class DrawQueue {
public:
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        SubMesh range;
        uint32_t firstInstance;
        uint32_t instanceCount;
    };
    /// Per-instance data: the model matrix and the normal matrix (inverse transpose), padded to vec4 columns.
    struct Instance {
        Mat4 model;
        Vec4 normal[3];
    };
    struct Transparent {
        enum class Kind { Mesh, Particles, Line };
        Kind kind;
        float distance; // from the camera, for sorting
        int queue;      // material queue; higher draws later
        Batch batch;    // Kind::Mesh: one instance
        const ParticleSystem* particles = nullptr;
        const LineRenderer* line = nullptr;
    };

    /// Culls against the camera's frustum and layer mask, then batches.
    void build(const Camera& camera, const RenderWorld& world);
    void clear();

    std::vector<Instance> instances; // batch by batch
    std::vector<Batch> opaque;     // sorted by material, then mesh
    std::vector<Transparent> transparent; // far to near
    int visibleRenderers = 0;
    int culledRenderers = 0;

    /// The grey lit material drawn where a renderer has none.
    static const Material& fallbackMaterial();

private:
    struct Item {
        const Material* material;
        const Mesh* mesh;
        uint32_t sub;
        SubMesh range;
        uint32_t matrix;
    };
    std::vector<Item> items_;
    std::vector<Mat4> matrices_;
};

} // namespace eng
