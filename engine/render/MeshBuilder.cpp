/*
 * Collects parts and joins them into one mesh. add() copies each part and bakes its placement and
 * colour into the copy, so later changes to the source mesh don't reach the builder. build() only
 * reads the stored parts and can be called again.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

MeshBuilder& MeshBuilder::add(const Mesh& part, const Vec3& position, const Quat& rotation, const Vec3& scale,
                              const Vec4& color, int subMesh) {
    // Scale acts first, then rotation, then the move: with scale 2, no rotation and position (5,
    // 0, 0), point (1, 0, 0) ends at (7, 0, 0).
    Mat4 m = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation)) *
             glm::scale(Mat4(1), scale);
    return add(part, m, color, subMesh);
}

MeshBuilder& MeshBuilder::add(const Mesh& part, const Mat4& placement, const Vec4& color, int subMesh) {
    if (subMesh < 0 || subMesh > 63) {
        Log::warningf("Mesh part sub-mesh {} refused; using 0", subMesh);
        subMesh = 0;
    }
    Part p;
    p.subMesh = subMesh;
    if (part.hasArrays()) {
        p.vertices = part.vertices;
        p.indices = part.indices;
    } else { // released once drawn: a copy gets them back, the part itself stays as it is
        Mesh copy = part;
        copy.restoreArrays();
        p.vertices = std::move(copy.vertices);
        p.indices = std::move(copy.indices);
    }
    // The inverse transpose keeps normals at right angles to surfaces stretched unevenly: scale
    // (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0) before normalising.
    const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring placement flips the winding; swap it back so fronts stay fronts.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.f;
    for (Vertex& v : p.vertices) {
        v.position = Vec3(placement * Vec4(v.position, 1));
        v.normal = math::normalized(normalM * v.normal);
        v.color *= color;
    }
    if (mirrored)
        for (size_t t = 0; t + 2 < p.indices.size(); t += 3)
            std::swap(p.indices[t + 1], p.indices[t + 2]);
    parts_.push_back(std::move(p));
    return *this;
}

Mesh MeshBuilder::build(bool flatShaded) const {
    Mesh m;
    int highest = 0;
    for (const Part& p : parts_)
        highest = std::max(highest, p.subMesh);
    for (int s = 0; s <= highest; ++s) {
        SubMesh range{uint32_t(m.indices.size()), 0};
        for (const Part& p : parts_) {
            if (p.subMesh != s) continue;
            // A part's indices count from its own first vertex; after a 24-vertex box, index 0
            // becomes 24.
            const uint32_t base = uint32_t(m.vertices.size());
            m.vertices.insert(m.vertices.end(), p.vertices.begin(), p.vertices.end());
            for (uint32_t i : p.indices)
                m.indices.push_back(base + i);
        }
        range.count = uint32_t(m.indices.size()) - range.start;
        // Pushed even when empty, so a range's place stays its sub-mesh number: parts in 0 and 2
        // still give three ranges.
        m.subMeshes.push_back(range);
    }
    if (highest == 0) m.subMeshes.clear();
    if (flatShaded) {
        // Flat shading rebuilds the index list in order, so the ranges survive as they are.
        std::vector<SubMesh> keep = m.subMeshes;
        m.makeFlatShaded();
        m.subMeshes = keep;
    }
    m.markChanged();
    return m;
}

} // namespace eng
