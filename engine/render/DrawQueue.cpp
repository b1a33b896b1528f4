#include "engine/render/DrawQueue.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    bool sphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

DrawQueue::Instance instanceOf(const Mat4& m) {
    DrawQueue::Instance in;
    in.model = m;
    // Worked out here once per object rather than per vertex on the GPU.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (int c = 0; c < 3; ++c) in.normal[c] = Vec4(n[c], 0.f);
    return in;
}

float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

} // namespace

const Material& DrawQueue::fallbackMaterial() {
    static const Material m(ShaderKind::Lit, Vec4(0.6f, 0.6f, 0.6f, 1.f));
    return m;
}

void DrawQueue::clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    items_.clear();
    matrices_.clear();
    visibleRenderers = culledRenderers = 0;
}

void DrawQueue::build(const Camera& camera, const RenderWorld& world) {
    clear();
    const Frustum frustum(camera.viewProjectionMatrix());
    const Vec3 eye = camera.transform().position();

    for (const MeshRenderer* r : world.meshRenderers()) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty() || !camera.drawsLayer(r->object().layer())) continue;
        const Mat4& m = r->transform().localToWorld();
        const Bounds& b = mesh->bounds();
        const Vec3 centre = Vec3(m * Vec4(b.center(), 1));
        if (!frustum.sphereVisible(centre, glm::length(b.extents()) * maxScale(m))) {
            ++culledRenderers;
            continue;
        }
        ++visibleRenderers;
        const uint32_t matrix = uint32_t(matrices_.size());
        matrices_.push_back(m);
        const int subs = mesh->subMeshCount();
        const int mats = int(r->materials.size());
        // No materials at all: every sub-mesh in grey, so a forgotten material still shows.
        const int passes = mats == 0 ? subs : mats;
        for (int i = 0; i < passes; ++i) {
            const Material* mat = i < mats ? r->materials[size_t(i)].get() : nullptr;
            if (!mat) mat = &fallbackMaterial();
            const uint32_t sub = uint32_t(std::min(i, subs - 1));
            SubMesh range = mesh->subMesh(int(sub));
            if (range.count == 0) continue;
            if (mat->transparent()) {
                Transparent t{Transparent::Kind::Mesh, glm::length(centre - eye), mat->queue,
                              Batch{mesh, mat, range, matrix, 1}};
                transparent.push_back(t);
            } else {
                items_.push_back({mat, mesh, sub, range, matrix});
            }
        }
    }

    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.sub < b.sub;
    });
    instances.reserve(items_.size() + transparent.size());
    for (const Item& it : items_) {
        if (opaque.empty() || opaque.back().material != it.material || opaque.back().mesh != it.mesh ||
            opaque.back().range.start != it.range.start || opaque.back().range.count != it.range.count)
            opaque.push_back({it.mesh, it.material, it.range, uint32_t(instances.size()), 0});
        instances.push_back(instanceOf(matrices_[it.matrix]));
        ++opaque.back().instanceCount;
    }
    for (Transparent& t : transparent) {
        uint32_t idx = uint32_t(instances.size());
        instances.push_back(instanceOf(matrices_[t.batch.firstInstance]));
        t.batch.firstInstance = idx;
    }

    for (const ParticleSystem* p : world.particleSystems()) {
        if (!p->renderEnabled || p->particles().empty() || !camera.drawsLayer(p->object().layer())) continue;
        Transparent t{Transparent::Kind::Particles, glm::length(p->transform().position() - eye), 0, {}};
        t.particles = p;
        transparent.push_back(t);
    }
    for (const LineRenderer* l : world.lines()) {
        if (l->positions.size() < 2 || !camera.drawsLayer(l->object().layer())) continue;
        Vec3 mid(0);
        for (const Vec3& q : l->positions) mid += q;
        mid /= float(l->positions.size());
        if (!l->useWorldSpace) mid = l->transform().transformPoint(mid);
        Transparent t{Transparent::Kind::Line, glm::length(mid - eye), l->material ? l->material->queue : 0, {}};
        t.line = l;
        transparent.push_back(t);
    }
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
}

} // namespace eng
