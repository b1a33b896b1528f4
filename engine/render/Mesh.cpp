/*
 * Builds triangle meshes and keeps their derived data right through edits, release and restore.
 * The shape builders add vertices, then triangles, through the helpers below and finish with
 * markChanged(), which sets the bounds. The editing methods end in edited(), which raises the
 * revision and drops the source; releaseArrays() needs that source, since restoreArrays() runs it
 * to get the arrays back. Code that changes the arrays directly must call restoreArrays() before
 * and markChanged() after.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/HeightField.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kTwoPi = math::kPi * 2.f;

// Adds a triangle wound so its front faces the way its vertex normals point; slivers are dropped.
void addTri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = m.vertices[a];
    const Vertex& vb = m.vertices[b];
    const Vertex& vc = m.vertices[c];
    // The cross product's length is twice the triangle's area, and its direction tells which side
    // is the front. Callers can therefore pass corners in either order: if n points against the
    // summed vertex normals, swapping b and c turns it round.
    Vec3 n = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(n, n) < 1e-14f) return;
    if (glm::dot(n, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

uint32_t addVertex(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
    m.vertices.push_back({p, n, Vec4(1), uv});
    return uint32_t(m.vertices.size() - 1);
}

int atLeast(int v, int lo, const char* what) {
    if (v < lo) {
        Log::warningf("Mesh {} {} is too small; using {}", what, v, lo);
        return lo;
    }
    return v;
}

float positive(float v, float fallback, const char* what) {
    // NaN fails the comparison with 0, so isfinite() has to catch it. Zero is refused too, since
    // cone() and capsule() divide by the height.
    if (!std::isfinite(v) || v <= 0.f) {
        Log::warningf("Mesh {} {} refused; using {}", what, v, fallback);
        return fallback;
    }
    return v;
}

// A grid of (rows + 1) x (cols + 1) vertices from a position/normal function, stitched into quads.
template <class F> void addGrid(Mesh& m, int cols, int rows, F&& at) {
    const uint32_t base = uint32_t(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            Vec2 uv(float(i) / float(cols), float(j) / float(rows));
            Vec3 p, n;
            at(uv, p, n);
            addVertex(m, p, n, uv);
        }
    // Each row has one vertex more than it has cells, so on a closed shape the last column lies
    // over the first but has u = 1, and the texture doesn't run backwards across the seam. With
    // cols = 2 the stride is 3, and the cell at i = 1, j = 0 passes on triangles 1, 2, 5 and 1, 5,
    // 4.
    const uint32_t stride = uint32_t(cols + 1);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            uint32_t a = base + uint32_t(j) * stride + uint32_t(i);
            addTri(m, a, a + 1, a + stride + 1);
            addTri(m, a, a + stride + 1, a + stride);
        }
}

// A flat disc of `segments` wedges at height y, facing `up` or down.
void addDisc(Mesh& m, float radius, float y, int segments, bool up) {
    // The disc has its own rim vertices with a straight normal, so a cap doesn't share the side's
    // normals and the edge stays hard.
    Vec3 n(0, up ? 1.f : -1.f, 0);
    uint32_t centre = addVertex(m, Vec3(0, y, 0), n, Vec2(0.5f));
    uint32_t first = uint32_t(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = kTwoPi * float(i) / float(segments);
        Vec3 p(std::cos(a) * radius, y, std::sin(a) * radius);
        addVertex(m, p, n, Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    for (int i = 0; i < segments; ++i)
        addTri(m, centre, first + uint32_t(i), first + uint32_t(i) + 1);
}

} // namespace

SubMesh Mesh::subMesh(int i) const {
    if (subMeshes.empty()) return i == 0 ? SubMesh{0, uint32_t(indexCount())} : SubMesh{};
    if (i < 0 || i >= int(subMeshes.size())) return {};
    return subMeshes[size_t(i)];
}

bool Mesh::faceted() const {
    // Worked out before the arrays were released, and the revision can't change while they are.
    if (facetedRevision_ == revision_ || released_) return faceted_;
    // facetedRevision_ starts at 0 and revision_ at 1, so the first call does the work. The loop
    // stops at the first triangle whose normals differ; an empty mesh or an index past the
    // vertices gives false.
    facetedRevision_ = revision_;
    faceted_ = !indices.empty();
    for (size_t i = 0; faceted_ && i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) return faceted_ = false;
        const Vec3& n = vertices[a].normal;
        faceted_ = vertices[b].normal == n && vertices[c].normal == n;
    }
    return faceted_;
}

void Mesh::setSource(std::function<Mesh()> source) {
    restoreArrays(); // the old source built what is released
    // Set last, since a restore that builds other counts ends in edited(), which clears source_.
    source_ = std::move(source);
}

bool Mesh::releaseArrays() {
    if (released_) return true;
    if (!source_ || indices.empty()) return false;
    faceted(); // kept for this revision
    // The counts are noted before the swaps, because vertexCount() and indexCount() answer from
    // them afterwards.
    releasedVertices_ = vertices.size();
    releasedIndices_ = indices.size();
    std::vector<Vertex>().swap(vertices); // clear() would keep the memory
    std::vector<uint32_t>().swap(indices);
    released_ = true;
    return true;
}

void Mesh::restoreArrays() {
    if (!released_) return;
    // Cleared first so the markChanged() below doesn't start a second restore.
    released_ = false;
    Mesh built = source_();
    built.restoreArrays();
    vertices = std::move(built.vertices);
    indices = std::move(built.indices);
    // Equal counts are taken as the same mesh: bounds, revision and source stay, so it can be
    // released again.
    if (vertices.size() == releasedVertices_ && indices.size() == releasedIndices_) return;
    // Not the mesh that was released: take it as an edit, so bounds and ranges follow what is there now.
    Log::errorf("Mesh source built {} vertices and {} indices where {} and {} were released; the mesh is "
                "what it built now",
                vertices.size(), indices.size(), releasedVertices_, releasedIndices_);
    const size_t n = indices.size();
    // One range past the end drops the whole list: with 9 indices left, start 6 and count 6 reach
    // 12, so the mesh goes back to a single sub-mesh.
    if (std::any_of(subMeshes.begin(), subMeshes.end(),
                    [n](const SubMesh& r) { return size_t(r.start) + r.count > n; }))
        subMeshes.clear();
    if (std::any_of(cells.begin(), cells.end(),
                    [n](const MeshCell& c) { return size_t(c.range.start) + c.range.count > n; }))
        cells.clear();
    markChanged();
}

void Mesh::edited() {
    ++revision_;
    source_ = nullptr;
}

void Mesh::markChanged() {
    // An edit made without the arrays back would lose the mesh: an untouched released mesh is restored.
    if (released_ && vertices.empty() && indices.empty()) restoreArrays();
    released_ = false;
    edited();
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex so the box doesn't take in the origin when the mesh lies away from
    // it.
    bounds_.min = bounds_.max = vertices[0].position;
    for (const Vertex& v : vertices)
        bounds_.encapsulate(v.position);
    // Drop indices that point past the vertices rather than read out of bounds on the GPU.
    const uint32_t n = uint32_t(vertices.size());
    if (std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; })) {
        Log::error("Mesh has indices past its vertices; those triangles are dropped");
        std::vector<uint32_t> kept;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
            if (indices[t] < n && indices[t + 1] < n && indices[t + 2] < n)
                kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
        indices = std::move(kept);
        // These ranges count positions in the old, longer list, so they can't be kept.
        subMeshes.clear();
        cells.clear();
    }
}

void Mesh::recalculateNormals() {
    restoreArrays();
    for (Vertex& v : vertices)
        v.normal = Vec3(0);
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vertex& a = vertices[indices[t]];
        Vertex& b = vertices[indices[t + 1]];
        Vertex& c = vertices[indices[t + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position); // area-weighted
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    // A vertex that no triangle uses, or whose sums cancel, has no direction to normalise and gets
    // straight up.
    for (Vertex& v : vertices)
        v.normal = glm::length(v.normal) > 0.f ? glm::normalize(v.normal) : Vec3(0, 1, 0);
    // Positions haven't moved, so the bounds hold and the full markChanged() isn't needed.
    edited();
}

void Mesh::makeFlatShaded() {
    restoreArrays();
    std::vector<Vertex> out;
    out.reserve(indices.size());
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Copies, since a shared vertex must keep its data for the next triangle that uses it.
        Vertex a = vertices[indices[t]], b = vertices[indices[t + 1]], c = vertices[indices[t + 2]];
        Vec3 n = math::normalized(glm::cross(b.position - a.position, c.position - a.position));
        a.normal = b.normal = c.normal = n;
        out.insert(out.end(), {a, b, c});
    }
    vertices = std::move(out);
    // Corner i is now vertex i. Triangles keep their places in the list, so sub-mesh ranges still
    // fit.
    for (uint32_t i = 0; i < uint32_t(indices.size()); ++i)
        indices[i] = i;
    markChanged();
}

void Mesh::tint(const Vec4& color) {
    restoreArrays();
    for (Vertex& v : vertices)
        v.color *= color;
    edited();
}

std::shared_ptr<Mesh> Mesh::share(Mesh m) { return std::make_shared<Mesh>(std::move(m)); }

Mesh Mesh::box(const Vec3& sizeIn) {
    Vec3 h = glm::abs(sizeIn) * 0.5f;
    if (!math::isFinite(h)) h = Vec3(0.5f);
    Mesh m;
    // Each face: normal and two in-plane axes.
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                              {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}};
    for (auto& f : faces) {
        uint32_t base = uint32_t(m.vertices.size());
        for (int k = 0; k < 4; ++k) {
            float u = (k == 1 || k == 2) ? 1.f : 0.f, v = k >= 2 ? 1.f : 0.f;
            // u and v of 0 or 1 become -1 or 1 along the face's axes. On the +X face of a unit
            // box, k = 0 gives (1, -1, -1) times 0.5, so (0.5, -0.5, -0.5). Four vertices per face
            // keep the edges hard.
            Vec3 p = (f[0] + f[1] * (u * 2 - 1) + f[2] * (v * 2 - 1)) * h;
            addVertex(m, p, f[0], Vec2(u, v));
        }
        addTri(m, base, base + 1, base + 2);
        addTri(m, base, base + 2, base + 3);
    }
    m.markChanged();
    return m;
}

Mesh Mesh::sphere(float radius, int segments, int rings) {
    radius = positive(radius, 0.5f, "radius");
    segments = atLeast(segments, 3, "segments");
    rings = atLeast(rings, 2, "rings");
    Mesh m;
    addGrid(m, segments, rings, [&](Vec2 uv, Vec3& p, Vec3& n) {
        // theta runs from pi at uv.y = 0 down to 0, so rows go from the bottom pole to the top and
        // v grows upwards.
        float theta = math::kPi * (1.f - uv.y), phi = kTwoPi * uv.x;
        n = Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        p = n * radius;
    });
    m.markChanged();
    return m;
}

Mesh Mesh::capsule(float radius, float height, int segments, int capRings) {
    radius = positive(radius, 0.5f, "radius");
    // A height below two radii is raised to that, which brings the cap centres together and leaves
    // a plain sphere.
    height = std::max(positive(height, 2.f, "height"), radius * 2.f);
    segments = atLeast(segments, 3, "segments");
    capRings = atLeast(capRings, 1, "cap rings");
    const float half = height * 0.5f - radius; // centre of each cap
    Mesh m;
    // Rows run bottom pole to top pole; the equator row is doubled so the straight part can stretch.
    const int rows = capRings * 2 + 1;
    const uint32_t stride = uint32_t(segments + 1);
    for (int j = 0; j <= rows; ++j) {
        // With capRings = 4, j = 4 and j = 5 both give ring 4, the equator at theta = pi / 2. The
        // first is moved down by half and the second up, and the quads between them are the
        // straight side.
        int ring = j <= capRings ? j : j - 1; // 0..2*capRings
        float theta = math::kPi * (1.f - float(ring) / float(capRings * 2));
        float yOff = j <= capRings ? -half : half;
        for (int i = 0; i <= segments; ++i) {
            float phi = kTwoPi * float(i) / float(segments);
            Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            Vec3 p = n * radius + Vec3(0, yOff, 0);
            addVertex(m, p, n, Vec2(float(i) / float(segments), (p.y + height * 0.5f) / height));
        }
    }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < segments; ++i) {
            uint32_t a = uint32_t(j) * stride + uint32_t(i);
            addTri(m, a, a + 1, a + stride + 1);
            addTri(m, a, a + stride + 1, a + stride);
        }
    m.markChanged();
    return m;
}

Mesh Mesh::cylinder(float radius, float height, int segments) {
    radius = positive(radius, 0.5f, "radius");
    height = positive(height, 1.f, "height");
    segments = atLeast(segments, 3, "segments");
    Mesh m;
    addGrid(m, segments, 1, [&](Vec2 uv, Vec3& p, Vec3& n) {
        float a = kTwoPi * uv.x;
        n = Vec3(std::cos(a), 0, std::sin(a));
        p = n * radius + Vec3(0, (uv.y - 0.5f) * height, 0);
    });
    addDisc(m, radius, height * 0.5f, segments, true);
    addDisc(m, radius, -height * 0.5f, segments, false);
    m.markChanged();
    return m;
}

Mesh Mesh::cone(float radius, float height, int segments) {
    radius = positive(radius, 0.5f, "radius");
    height = positive(height, 1.f, "height");
    segments = atLeast(segments, 3, "segments");
    Mesh m;
    // With radius 0.5 and height 1 the slope is 0.5: the normal (1, 0.5) is at right angles to the
    // side's line (-0.5, 1).
    const float slope = radius / height; // normal leans up by the side's slope
    for (int i = 0; i < segments; ++i) {
        float a0 = kTwoPi * float(i) / float(segments), a1 = kTwoPi * float(i + 1) / float(segments);
        float am = (a0 + a1) * 0.5f;
        auto side = [&](float a) { return glm::normalize(Vec3(std::cos(a), slope, std::sin(a))); };
        uint32_t b0 = addVertex(m, Vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius), side(a0),
                                Vec2(float(i) / float(segments), 0));
        uint32_t b1 = addVertex(m, Vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius), side(a1),
                                Vec2(float(i + 1) / float(segments), 0));
        // Each wedge has its own tip vertex, because that one point needs a different normal for
        // each side; it takes the wedge's middle angle.
        uint32_t tip =
            addVertex(m, Vec3(0, height, 0), side(am), Vec2((float(i) + 0.5f) / float(segments), 1));
        addTri(m, b0, b1, tip);
    }
    addDisc(m, radius, 0.f, segments, false);
    m.markChanged();
    return m;
}

Mesh Mesh::plane(float sizeX, float sizeZ, int cellsX, int cellsZ) {
    sizeX = positive(sizeX, 10.f, "size");
    sizeZ = positive(sizeZ, 10.f, "size");
    cellsX = atLeast(cellsX, 1, "cells");
    cellsZ = atLeast(cellsZ, 1, "cells");
    Mesh m;
    addGrid(m, cellsX, cellsZ, [&](Vec2 uv, Vec3& p, Vec3& n) {
        p = Vec3((uv.x - 0.5f) * sizeX, 0, (uv.y - 0.5f) * sizeZ);
        n = Vec3(0, 1, 0);
    });
    m.markChanged();
    return m;
}

Mesh Mesh::terrain(const HeightFieldSettings& settings) { return HeightField::fromNoise(settings).toMesh(); }

} // namespace eng
