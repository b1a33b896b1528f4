#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/MathUtil.h"
#include "engine/render/GpuResources.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

struct HeightFieldSettings;

/// One corner of a triangle.
struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec4 color{1};
    Vec2 uv{0};
};

/// A range of the index list drawn with one material.
struct SubMesh {
    uint32_t start = 0;
    uint32_t count = 0;
};

/// A part of a large mesh (a terrain's chunk) culled and given its detail on its own: a range of the index
/// list and the bounds of what it draws. A mesh's cells cover its index list once, in order.
struct MeshCell {
    SubMesh range;
    Bounds bounds;
};

/// Triangles on the CPU, uploaded by the renderer when they change. Triangles are clockwise seen from
/// their front (left-handed frame), so cross(b - a, c - a) points out of the front face.
/// A mesh given a source (setSource) may have its arrays released once the GPU holds them; counts, bounds,
/// sub-meshes and faceted() still answer, and restoreArrays() gets the arrays back.
class Mesh {
  public:
    /// Empty while released (see hasArrays).
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    /// Empty: the whole index list is one sub-mesh.
    std::vector<SubMesh> subMeshes;

    /// Empty: the mesh is culled as one. A coarse version of a celled mesh (MeshRenderer::lodMesh) has the
    /// same cells over the same ground, so each cell can be drawn at either detail.
    std::vector<MeshCell> cells;

    int subMeshCount() const { return subMeshes.empty() ? 1 : int(subMeshes.size()); }
    /// The i-th index range; the whole list for a mesh without sub-meshes. Out of range gives an empty range.
    SubMesh subMesh(int i) const;
    /// Call after editing vertices or indices: recomputes the bounds and re-uploads.
    void markChanged();
    const Bounds& bounds() const { return bounds_; }
    /// Smooth normals from the triangles sharing each vertex.
    void recalculateNormals();
    /// Every triangle gets its own three vertices and a face normal: the faceted low-poly look.
    void makeFlatShaded();
    /// Multiplies every vertex colour.
    void tint(const Vec4& color);
    /// Counts of the arrays, which hold while they are released too.
    int triangleCount() const { return int(indexCount() / 3); }
    size_t vertexCount() const { return released_ ? releasedVertices_ : vertices.size(); }
    size_t indexCount() const { return released_ ? releasedIndices_ : indices.size(); }
    /// Every triangle's three corners share one normal (the faceted look), so light worked out per corner
    /// is the light of every pixel. Kept per revision.
    bool faceted() const;
    uint64_t revision() const { return revision_; }

    /// Says the arrays may go once uploaded: `source` builds this same mesh again when they are needed
    /// (a lost GL context, a CPU reader). Set it after building; any later edit of the mesh clears it.
    void setSource(std::function<Mesh()> source);
    bool hasSource() const { return bool(source_); }
    /// False while the arrays are released to the source.
    bool hasArrays() const { return !released_; }
    /// Frees the arrays when a source can build them again (the renderer calls it after an upload); true
    /// when they went.
    bool releaseArrays();
    /// Gets released arrays back from the source; the mesh stays releasable. Call before reading or
    /// editing the arrays of a mesh that may have been released.
    void restoreArrays();

    /// Shares a mesh value, for renderers and builders.
    static std::shared_ptr<Mesh> share(Mesh m);

    // Builders. Sizes are full sizes in metres, centred on the origin unless noted.
    static Mesh box(const Vec3& size = Vec3(1));
    static Mesh sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    /// Along Y; `height` is the full height, caps included.
    static Mesh capsule(float radius = 0.5f, float height = 2.f, int segments = 16, int capRings = 4);
    /// Along Y.
    static Mesh cylinder(float radius = 0.5f, float height = 1.f, int segments = 16);
    /// Along Y, base at y = 0, tip at y = height.
    static Mesh cone(float radius = 0.5f, float height = 1.f, int segments = 16);
    /// In the XZ plane facing +Y.
    static Mesh plane(float sizeX = 10.f, float sizeZ = 10.f, int cellsX = 1, int cellsZ = 1);
    /// A terrain height field from noise, faceted and coloured by height and slope.
    static Mesh terrain(const HeightFieldSettings& settings);

    GpuMeshIds gpu; // renderer book-keeping

  private:
    // The source's copy matches this one and the GPU holds the arrays: only the counts are kept.
    bool released_ = false;
    size_t releasedVertices_ = 0, releasedIndices_ = 0;
    std::function<Mesh()> source_;
    // An edit: the source no longer builds this mesh, so the arrays stay.
    void edited();
    Bounds bounds_;
    uint64_t revision_ = 1;
    mutable uint64_t facetedRevision_ = 0;
    mutable bool faceted_ = false;
};

} // namespace eng
