/*
 * Turns a triangle list into a Bullet triangle mesh shape. setMesh filters the list and reports
 * the change, and buildShape later copies the kept triangles, scaled, into a btTriangleMesh that
 * mesh_ owns for the shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"

#include <btBulletCollisionCommon.h>

namespace eng {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    size_t bad = 0;
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        bool ok = a < vertices.size() && b < vertices.size() && c < vertices.size() &&
                  math::isFinite(vertices[a]) && math::isFinite(vertices[b]) && math::isFinite(vertices[c]);
        if (!ok) {
            ++bad;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    // One or two leftover indices count as one more bad triangle. With 8 indices and one of the
    // two full triangles out of range, the log says 2.
    if (bad || indices.size() % 3)
        Log::errorf("MeshCollider on '{}': dropped {} bad triangles ({} indices given)", object().name(),
                    bad + (indices.size() % 3 ? 1 : 0), indices.size());
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) {
    if (indices_.empty()) return nullptr;
    // The scale is baked into the vertices; the shape keeps reading the mesh, so it lives beside it.
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    // Indices need no range check here, since setMesh kept only valid ones. The false passed to
    // addTriangle skips Bullet's search for duplicate vertices.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3)
        mesh->addTriangle(bt::vec(vertices_[indices_[i]] * scale),
                          bt::vec(vertices_[indices_[i + 1]] * scale),
                          bt::vec(vertices_[indices_[i + 2]] * scale), false);
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    mesh_ = std::move(mesh);
    return shape;
}

} // namespace eng
