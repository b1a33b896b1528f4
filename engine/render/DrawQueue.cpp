/*
 * Turns what one camera sees into sorted draw lists. build culls mesh renderers, picks their
 * detail level and splits them into opaque items, which become instanced batches, and transparent
 * entries, which particles and lines join as camera-facing geometry in shared vertex and index
 * arrays. Matrices wait in matrices_ and reach instances only once the opaque order is known, so
 * firstInstance changes meaning partway through build. The lists hold plain pointers to meshes and
 * materials, which must outlive their use.
 */
#include "engine/render/DrawQueue.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Six planes with their normals pointing inwards, so a point inside has a non-negative distance to
// each of them.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        auto row = [&](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // Clip space keeps x, y and z between -w and w, so each pair of planes is the w row plus
        // or minus one axis row. The depth pair depends on the -1..1 range of Camera's projection.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Unit normals turn the plane test into a distance in world units that can be compared
        // with a radius. The floor avoids a division by zero.
        for (Vec4& p : planes)
            p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    // Rejects a sphere only when it lies wholly behind one plane. One near a corner may pass while
    // out of view, which costs a draw but loses nothing visible.
    bool sphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// The inverse transpose keeps normals perpendicular to their surface under non-uniform scale,
// which the model matrix itself would not.
DrawQueue::Instance instanceOf(const Mat4& m) {
    DrawQueue::Instance in;
    in.model = m;
    // Worked out here once per object rather than per vertex on the GPU.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (int c = 0; c < 3; ++c)
        in.normal[c] = Vec4(n[c], 0.f);
    return in;
}

// Length of the longest basis vector, by which a bounding radius must grow to enclose the mesh
// under non-uniform scale: (1, 2, 3) gives 3.
float maxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

} // namespace

// Static, so its address never changes: queued pointers stay valid and grey items sort side by
// side.
const Material& DrawQueue::fallbackMaterial() {
    static const Material m(ShaderKind::Lit, Vec4(0.6f, 0.6f, 0.6f, 1.f));
    return m;
}

const Material& DrawQueue::particleMaterial() {
    static const Material m = [] {
        Material p(ShaderKind::Unlit);
        p.blend = BlendMode::Alpha;
        p.cull = CullMode::Off;
        return p;
    }();
    return m;
}

const Material& DrawQueue::lineMaterial() {
    static const Material m = [] {
        Material l(ShaderKind::Unlit);
        l.blend = BlendMode::Alpha;
        l.cull = CullMode::Off;
        l.fog = false;
        return l;
    }();
    return m;
}

const Material& DrawQueue::materialOf(const ParticleSystem& p) {
    return p.material ? *p.material : particleMaterial();
}

const Material& DrawQueue::materialOf(const LineRenderer& l) {
    return l.material ? *l.material : lineMaterial();
}

// Gives the distance at which a 60 degree view would show the thing equally large, divided by the
// detail setting. At 100 m a 30 degree view has a zoom of about 2.15 and gives about 46 m; a
// detailScale of 2 halves that again.
float DrawQueue::seenDistance(float distance, float fovDegrees, float detailScale) {
    // Distances are set for a 60 degree view: the same thing fills as much of a narrower view farther out.
    const float zoom = std::tan(30.f * math::kDeg2Rad) /
                       std::tan(std::clamp(fovDegrees, 1.f, 179.f) * 0.5f * math::kDeg2Rad);
    return distance / (zoom * std::max(detailScale, 0.01f));
}

// Null means beyond the draw distance. A drawDistance or lodDistance of 0 switches that limit off,
// and a coarse mesh without indices is passed over for the full one.
const Mesh* DrawQueue::meshAt(const MeshRenderer& r, float distance, float fovDegrees, float detailScale) {
    const float seen = seenDistance(distance, fovDegrees, detailScale);
    if (r.drawDistance > 0.f && seen > r.drawDistance) return nullptr;
    if (r.lodMesh && r.lodDistance > 0.f && seen > r.lodDistance && r.lodMesh->indexCount() > 0)
        return r.lodMesh.get();
    return r.mesh.get();
}

// Items point into matrices_ by index, which holds only within one build, so the scratch lists go
// together with the results. points_ is left alone because addLine overwrites it.
void DrawQueue::clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    vertices.clear();
    indices.clear();
    runs.clear();
    items_.clear();
    matrices_.clear();
    visibleRenderers = culledRenderers = 0;
}

// One quad per particle, turned by its rotation about the view axis.
void DrawQueue::addParticles(const ParticleSystem& ps, const Camera& camera) {
    const Transform& view = camera.transform();
    const Vec3 camRight = view.right(), camUp = view.up(), n = -view.forward();
    // The whole system sorts as one entry, by its object's position; the particles inside it keep
    // their own order.
    Transparent t{
        Transparent::Kind::Particles, glm::length(ps.transform().position() - view.position()), 0, {}};
    t.material = &materialOf(ps);
    t.softDot = !ps.material;
    t.firstIndex = uint32_t(indices.size());
    for (const ParticleSystem::Particle& pt : ps.particles()) {
        if (!pt.drawn) continue; // thinned by the graphics setting, simulated all the same
        const Vec3 c = ps.worldPosition(pt);
        const float h = pt.size * 0.5f, a = pt.rotation * math::kDeg2Rad;
        // The camera's axes turned by the particle's angle and shortened to half its size: at 90
        // degrees r runs along camUp and u against camRight.
        const Vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * h;
        const Vec3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * h;
        const uint32_t base = uint32_t(vertices.size());
        vertices.push_back({c - r - u, n, pt.color, {0, 0}});
        vertices.push_back({c + r - u, n, pt.color, {1, 0}});
        vertices.push_back({c + r + u, n, pt.color, {1, 1}});
        vertices.push_back({c - r + u, n, pt.color, {0, 1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    t.indexCount = uint32_t(indices.size()) - t.firstIndex;
    // When every particle was skipped no empty draw is queued.
    if (t.indexCount > 0) transparent.push_back(t);
}

// A strip two vertices wide through the points, its side turned towards the eye at every point.
void DrawQueue::addLine(const LineRenderer& lr, const Camera& camera) {
    const Vec3 eye = camera.transform().position(), camRight = camera.transform().right();
    // The sort distance uses the mean of the points. Needs at least one point for the division;
    // build passes only lines with two or more.
    Vec3 mid(0);
    for (const Vec3& q : lr.positions)
        mid += q;
    mid /= float(lr.positions.size());
    if (!lr.useWorldSpace) mid = lr.transform().transformPoint(mid);
    Transparent t{Transparent::Kind::Line, glm::length(mid - eye), lr.material ? lr.material->queue : 0, {}};
    t.material = &materialOf(lr);
    t.firstIndex = uint32_t(indices.size());

    points_ = lr.worldPositions();
    // Repeating the first point closes the loop. With two points that would only retrace the same
    // segment.
    if (lr.loop && points_.size() > 2) points_.push_back(points_.front());
    const size_t n = points_.size();
    const uint32_t first = uint32_t(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = points_[i];
        // Width, colour and texture coordinate follow the point's index, not the length covered:
        // four points get 0, 1/3, 2/3 and 1 however they are spaced.
        const float k = n > 1 ? float(i) / float(n - 1) : 0.f;
        // Inner points take the direction between both neighbours, which shares a bend between its
        // two segments; the ends use their one neighbour.
        const Vec3 tangent = math::normalized(points_[std::min(i + 1, n - 1)] - points_[i > 0 ? i - 1 : 0]);
        Vec3 side = math::normalized(glm::cross(tangent, eye - p));
        // Looking straight along the line leaves no sideways direction, so the camera's right
        // stands in and the strip keeps its width.
        if (glm::length(side) == 0.f) side = camRight;
        const float w = math::lerp(lr.startWidth, lr.endWidth, k) * 0.5f;
        const Vec4 col = glm::mix(lr.startColor, lr.endColor, k);
        const Vec3 nrm = math::normalized(eye - p);
        vertices.push_back({p - side * w, nrm, col, {k, 0}});
        vertices.push_back({p + side * w, nrm, col, {k, 1}});
        if (i > 0) {
            // b and b + 1 are this point's vertices, b - 2 and b - 1 the previous point's; two
            // triangles join the four.
            const uint32_t b = first + uint32_t(i * 2);
            indices.insert(indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    t.indexCount = uint32_t(indices.size()) - t.firstIndex;
    transparent.push_back(t);
}

// The camera and settings values for culling, worked out once per build and shared by its celled
// meshes.
struct DrawQueue::Culling {
    Frustum frustum;
    Vec3 eye;
    float fov, detail;
};

// Each cell of a celled mesh is culled on its own against the frustum and the draw distance, and drawn from
// the coarse mesh's same cell once its nearest point is beyond the detail distance. The cells kept make one
// item per mesh, whose ranges join where they follow each other in the index list.
void DrawQueue::addCells(const MeshRenderer& r, const Material& material, uint32_t matrix, const Culling& c) {
    const Mesh& fine = *r.mesh;
    const Mesh* coarse = r.lodMesh.get();
    // Cells are paired by their place in the two lists, so a coarse mesh with another cell count
    // can't be used and all cells stay fine.
    if (!coarse || r.lodDistance <= 0.f || coarse->cells.size() != fine.cells.size()) coarse = nullptr;
    const Mat4& m = matrices_[matrix];
    const float scale = maxScale(m);
    // The runs of each mesh are gathered apart, then laid out one mesh after the other.
    std::vector<SubMesh> parts[2];
    float nearest[2] = {1e30f, 1e30f};
    for (size_t i = 0; i < fine.cells.size(); ++i) {
        const MeshCell& cell = fine.cells[i];
        const Vec3 centre = Vec3(m * Vec4(cell.bounds.center(), 1));
        const float radius = glm::length(cell.bounds.extents()) * scale;
        if (cell.range.count == 0 || !c.frustum.sphereVisible(centre, radius)) continue;
        // Distance to the near side of the cell's bounding sphere, 0 when the eye is inside it.
        const float distance = std::max(0.f, glm::length(centre - c.eye) - radius);
        const float seen = seenDistance(distance, c.fov, c.detail);
        if (r.drawDistance > 0.f && seen > r.drawDistance) continue;
        // Level 1 is the coarse mesh. A cell whose coarse partner is empty stays fine, so that it
        // doesn't vanish with distance.
        const int level = coarse && seen > r.lodDistance && coarse->cells[i].range.count > 0 ? 1 : 0;
        const SubMesh range = level ? coarse->cells[i].range : cell.range;
        if (size_t(range.start) + range.count > (level ? coarse : &fine)->indexCount())
            continue; // stale cells
        std::vector<SubMesh>& out = parts[level];
        // Indices 0..299 followed by 300..599 become one range of 600. Only the last range is
        // compared, so a culled cell in between starts a new one.
        if (!out.empty() && out.back().start + out.back().count == range.start)
            out.back().count += range.count;
        else
            out.push_back(range);
        nearest[level] = std::min(nearest[level], distance);
    }
    if (parts[0].empty() && parts[1].empty()) {
        ++culledRenderers;
        return;
    }
    // Counted per renderer: one with cells at both levels queues two items but counts once.
    ++visibleRenderers;
    for (int level = 0; level < 2; ++level) {
        const std::vector<SubMesh>& p = parts[level];
        if (p.empty()) continue;
        const Mesh* mesh = level ? coarse : &fine;
        Item it{&material, mesh, 0, p.front(), matrix, nearest[level]};
        if (p.size() > 1) { // drawn from its runs; one range alone draws as any other item
            it.firstRun = uint32_t(runs.size());
            it.runCount = uint32_t(p.size());
            runs.insert(runs.end(), p.begin(), p.end());
        }
        items_.push_back(it);
    }
}

// The steps build on each other: collect items, sort them, form batches, sort those, lay out
// instances, then add particles and lines and sort the transparent list last.
void DrawQueue::build(const Camera& camera, const RenderWorld& world) {
    clear();
    const Culling culling{Frustum(camera.viewProjectionMatrix()), camera.transform().position(),
                          camera.fieldOfView(), RenderSettings::quality().detailScale};
    const Frustum& frustum = culling.frustum;
    const Vec3 eye = culling.eye;

    const float detail = culling.detail, fov = culling.fov;
    for (const MeshRenderer* r : world.meshRenderers()) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indexCount() == 0 || !camera.drawsLayer(r->object().layer())) continue;
        const Mat4& m = r->transform().localToWorld();
        const Bounds& b = mesh->bounds();
        const Vec3 centre = Vec3(m * Vec4(b.center(), 1));
        if (!frustum.sphereVisible(centre, glm::length(b.extents()) * maxScale(m))) {
            ++culledRenderers;
            continue;
        }
        // A null material leaves this null as well, so the renderer takes the ordinary path below
        // and gets the grey fallback.
        const Material* only = r->materials.size() == 1 ? r->materials[0].get() : nullptr;
        if (!mesh->cells.empty() && mesh->subMeshCount() == 1 && only && !only->transparent()) {
            const uint32_t matrix = uint32_t(matrices_.size());
            matrices_.push_back(m);
            addCells(*r, *only, matrix, culling);
            continue;
        }
        // Here the whole mesh switches level by the distance to its centre, unlike the cell path.
        // Sub-meshes are counted afterwards, from the mesh that was chosen.
        if (r->drawDistance > 0.f || r->lodMesh) {
            mesh = meshAt(*r, glm::length(centre - eye), fov, detail);
            if (!mesh) {
                ++culledRenderers;
                continue;
            }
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
            // Surplus materials draw the last sub-mesh again: two sub-meshes with three materials
            // draw 0, 1 and 1. With fewer materials, the sub-meshes left over get no pass.
            const uint32_t sub = uint32_t(std::min(i, subs - 1));
            SubMesh range = mesh->subMesh(int(sub));
            if (range.count == 0) continue;
            if (mat->transparent()) {
                // For now the batch's firstInstance is an index into matrices_; it is replaced
                // once the opaque instances are laid out.
                Transparent t{Transparent::Kind::Mesh, glm::length(centre - eye), mat->queue,
                              Batch{mesh, mat, range, matrix, 1}};
                t.material = mat;
                transparent.push_back(t);
            } else {
                items_.push_back({mat, mesh, sub, range, matrix, glm::length(centre - eye)});
            }
        }
    }

    // The pointer order means nothing in itself; it only brings items that can share a batch next
    // to each other, as batching compares neighbours.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.sub != b.sub) return a.sub < b.sub;
        return a.distance < b.distance; // a batch's own instances near to far too
    });
    instances.reserve(items_.size() + transparent.size());
    // Batches first, each holding the range of its items (firstInstance is the first item until the
    // instances are laid out below).
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        // Items with runs are never merged, since the cells kept differ from one renderer to the
        // next. Five like items in a row become one batch with an instanceCount of 5.
        if (opaque.empty() || opaque.back().material != it.material || opaque.back().mesh != it.mesh ||
            opaque.back().range.start != it.range.start || opaque.back().range.count != it.range.count ||
            it.runCount > 0 || opaque.back().runCount > 0)
            opaque.push_back(
                {it.mesh, it.material, it.range, uint32_t(i), 0, it.distance, it.firstRun, it.runCount});
        Batch& b = opaque.back();
        ++b.instanceCount;
        b.distance = std::min(b.distance, it.distance);
    }
    // Near to far: what is drawn first hides what lies behind it, so hidden pixels are rejected before
    // they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
    for (Batch& b : opaque) {
        // Sorting moved the batches but not items_, so this still finds the batch's items. It must
        // be read before firstInstance is overwritten with the place in instances.
        const uint32_t firstItem = b.firstInstance;
        b.firstInstance = uint32_t(instances.size());
        for (uint32_t k = 0; k < b.instanceCount; ++k)
            instances.push_back(instanceOf(matrices_[items_[firstItem + k].matrix]));
    }
    // Has to run before particles and lines join the list: their vertices are already in world
    // space, and their empty batches refer to no matrix.
    for (Transparent& t : transparent) {
        uint32_t idx = uint32_t(instances.size());
        instances.push_back(instanceOf(matrices_[t.batch.firstInstance]));
        t.batch.firstInstance = idx;
    }

    for (const ParticleSystem* p : world.particleSystems())
        if (p->renderEnabled && !p->particles().empty() && camera.drawsLayer(p->object().layer()))
            addParticles(*p, camera);
    for (const LineRenderer* l : world.lines())
        if (l->positions.size() >= 2 && camera.drawsLayer(l->object().layer())) addLine(*l, camera);
    // Blending needs what lies behind drawn first, so the farthest leads within a queue, and a
    // lower queue goes before any distance. Stability keeps ties, such as one mesh's material
    // passes in the same queue, in the order they were added.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Transparent& a, const Transparent& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
}

} // namespace eng
