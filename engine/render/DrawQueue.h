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
class MeshRenderer;

/// What one camera draws this frame, worked out on the CPU: visible renderers grouped into instanced
/// batches of equal mesh, sub-mesh and material, particles and lines built as quads facing the camera,
/// and the transparent things sorted back to front. The renderer only submits what is here.
class DrawQueue {
  public:
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        SubMesh range;
        uint32_t firstInstance;
        uint32_t instanceCount;
        float distance = 0.f; // from the eye to the nearest instance's centre
        // A celled mesh drawn in part: the index ranges `runs[firstRun, firstRun + runCount)` of its mesh
        // in place of `range` (runCount 0: `range` alone). Such a batch holds one instance.
        uint32_t firstRun = 0;
        uint32_t runCount = 0;
    };
    /// Per-instance data: the model matrix and the normal matrix (inverse transpose), padded to vec4 columns.
    struct Instance {
        Mat4 model;
        Vec4 normal[3];
    };
    struct Transparent {
        enum class Kind { Mesh, Particles, Line };
        Kind kind;
        float distance;                     // from the camera, for sorting
        int queue;                          // material queue; higher draws later
        Batch batch;                        // Kind::Mesh: one instance
        const Material* material = nullptr; // every kind; a mesh's is also its batch's
        // Kind::Particles and Kind::Line: a range of `indices`, triangles over `vertices` in world space.
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        bool softDot = false; // drawn with the renderer's soft round dot in place of a main texture
    };

    /// Culls against the camera's frustum and layer mask, then batches and builds the quads.
    void build(const Camera& camera, const RenderWorld& world);
    /// The mesh a renderer draws with at `distance` metres from a camera of `fovDegrees` under the
    /// graphics setting's detail scale: its mesh, its lower-detail one farther out, or null beyond its
    /// draw distance.
    static const Mesh* meshAt(const MeshRenderer& r, float distance, float fovDegrees, float detailScale);
    /// The distance at which a thing looks, in a view of `fovDegrees` under the detail scale, as large as it
    /// looks at `distance` in a 60 degree view at detail 1: what draw and detail distances are compared with.
    static float seenDistance(float distance, float fovDegrees, float detailScale);
    void clear();

    std::vector<Instance> instances;      // batch by batch
    std::vector<Batch> opaque;            // sorted by material, then mesh
    std::vector<Transparent> transparent; // far to near
    std::vector<Vertex> vertices;         // particle and line quads for this camera
    std::vector<uint32_t> indices;        // into `vertices`; each transparent item owns a range
    std::vector<SubMesh> runs;            // index ranges of the celled meshes' batches
    int visibleRenderers = 0;
    int culledRenderers = 0;

    /// The grey lit material drawn where a renderer has none.
    static const Material& fallbackMaterial();
    /// Particles without a material: unlit, alpha blended, two-sided, on the soft dot.
    static const Material& particleMaterial();
    /// Lines without a material: the same without fog.
    static const Material& lineMaterial();
    /// What a particle system and a line are drawn with: their own material or the default above. Particles
    /// on the default also bring the soft dot as their picture (`Transparent::softDot`).
    static const Material& materialOf(const ParticleSystem& p);
    static const Material& materialOf(const LineRenderer& l);

  private:
    struct Culling;
    void addCells(const MeshRenderer& r, const Material& material, uint32_t matrix, const Culling& c);
    void addParticles(const ParticleSystem& p, const Camera& camera);
    void addLine(const LineRenderer& l, const Camera& camera);

    struct Item {
        const Material* material;
        const Mesh* mesh;
        uint32_t sub;
        SubMesh range;
        uint32_t matrix;
        float distance;
        uint32_t firstRun = 0, runCount = 0;
    };
    std::vector<Item> items_;
    std::vector<Mat4> matrices_;
    std::vector<Vec3> points_; // a line's points in world space, reused
};

} // namespace eng
