#include "engine/render/HeightField.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace eng {

HeightField HeightField::fromNoise(const HeightFieldSettings& in) {
    HeightFieldSettings s = in;
    auto bad = [](float v) { return !std::isfinite(v) || v <= 0.f; };
    if (bad(s.sizeX) || bad(s.sizeZ)) {
        Log::warningf("Terrain size {} x {} refused; using 200 x 200", s.sizeX, s.sizeZ);
        s.sizeX = s.sizeZ = 200.f;
    }
    if (s.cells < 1 || s.cells > 1024) {
        Log::warningf("Terrain cell count {} refused; using 64", s.cells);
        s.cells = 64;
    }
    if (!std::isfinite(s.height)) s.height = 0.f;
    if (!std::isfinite(s.noiseScale)) s.noiseScale = 0.015f;
    s.octaves = std::clamp(s.octaves, 1, 10);
    if (!std::isfinite(s.persistence)) s.persistence = 0.5f;

    HeightField f;
    f.settings_ = s;
    f.cells_ = s.cells;
    f.sizeX_ = s.sizeX;
    f.sizeZ_ = s.sizeZ;
    const int n = s.cells + 1;
    f.heights_.resize(size_t(n) * size_t(n));
    float norm = 0.f, amp = 1.f;
    for (int o = 0; o < s.octaves; ++o, amp *= s.persistence)
        norm += amp;
    if (norm <= 0.f) norm = 1.f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            float x = (float(i) / float(s.cells) - 0.5f) * s.sizeX;
            float z = (float(j) / float(s.cells) - 0.5f) * s.sizeZ;
            float sum = 0.f, a = 1.f, freq = s.noiseScale;
            for (int o = 0; o < s.octaves; ++o, a *= s.persistence, freq *= 2.f)
                sum += a * math::perlin(x * freq + s.noiseOffset.x + 17.3f * float(o),
                                        z * freq + s.noiseOffset.y + 5.1f * float(o));
            f.heights_[size_t(j) * size_t(n) + size_t(i)] = sum / norm * s.height;
        }
    return f;
}

float HeightField::sample(int i, int j) const {
    if (heights_.empty()) return 0.f;
    i = std::clamp(i, 0, cells_);
    j = std::clamp(j, 0, cells_);
    return heights_[size_t(j) * size_t(cells_ + 1) + size_t(i)];
}

float HeightField::heightAt(float x, float z) const {
    if (heights_.empty() || !std::isfinite(x) || !std::isfinite(z)) return 0.f;
    float gx = std::clamp((x / sizeX_ + 0.5f) * float(cells_), 0.f, float(cells_));
    float gz = std::clamp((z / sizeZ_ + 0.5f) * float(cells_), 0.f, float(cells_));
    int i = std::min(int(gx), cells_ - 1), j = std::min(int(gz), cells_ - 1);
    float u = gx - float(i), v = gz - float(j);
    float h00 = sample(i, j), h10 = sample(i + 1, j), h01 = sample(i, j + 1), h11 = sample(i + 1, j + 1);
    // Same diagonal as the mesh (corner 00 to 11), so the answer lies on the drawn surface.
    if (u >= v) return h00 + (h10 - h00) * u + (h11 - h10) * v;
    return h00 + (h11 - h01) * u + (h01 - h00) * v;
}

int HeightField::chunkCells() const {
    // About eight chunks a side, each an even number of cells so the coarse version can take them two by two.
    if (cells_ < 8) return std::max(cells_, 1);
    return std::max(2, (cells_ / 8 + 1) / 2 * 2);
}

Mesh HeightField::toMesh() const {
    Mesh m = buildMesh(false);
    // Once drawn the GPU holds the terrain; its arrays come back from this field's heights when needed.
    m.setSource([field = *this] { return field.buildMesh(false); });
    return m;
}

Mesh HeightField::toCoarseMesh() const {
    Mesh m = buildMesh(true);
    m.setSource([field = *this] { return field.buildMesh(true); });
    return m;
}

namespace {

struct Corner {
    int i, j;
};

// Adds a triangle over grid corners the way the fine grid winds its own (clockwise seen from above).
void addTriangle(std::vector<uint32_t>& out, int n, Corner p, Corner q, Corner r) {
    const int cross = (q.i - p.i) * (r.j - p.j) - (q.j - p.j) * (r.i - p.i);
    if (cross > 0) std::swap(q, r);
    for (const Corner& c : {p, q, r})
        out.push_back(uint32_t(c.j * n + c.i));
}

// One cell as the fine grid splits it: corner 00 to 11.
void addCell(std::vector<uint32_t>& out, int n, int i, int j) {
    addTriangle(out, n, {i, j}, {i + 1, j + 1}, {i + 1, j});
    addTriangle(out, n, {i, j}, {i, j + 1}, {i + 1, j + 1});
}

// A chunk at half detail: its cells two by two, with the chunk's border kept at full detail (a block on the
// border takes the border's middle corner too), so it meets a neighbour of either detail without a gap.
void addCoarseChunk(std::vector<uint32_t>& out, int n, int x0, int y0, int x1, int y1) {
    for (int j0 = y0; j0 < y1; j0 += 2)
        for (int i0 = x0; i0 < x1; i0 += 2) {
            const bool bottom = j0 == y0, top = j0 + 2 == y1, left = i0 == x0, right = i0 + 2 == x1;
            if (!bottom && !top && !left && !right) {
                addTriangle(out, n, {i0, j0}, {i0 + 2, j0 + 2}, {i0 + 2, j0});
                addTriangle(out, n, {i0, j0}, {i0, j0 + 2}, {i0 + 2, j0 + 2});
                continue;
            }
            // The block's outline, round from its first corner, with the middle corner of each border side.
            std::vector<Corner> ring;
            std::vector<bool> fanFrom; // a block corner whose two sides are both whole
            auto corner = [&](int i, int j, bool sideBefore, bool sideAfter) {
                ring.push_back({i, j});
                fanFrom.push_back(!sideBefore && !sideAfter);
            };
            auto middle = [&](int i, int j) {
                ring.push_back({i, j});
                fanFrom.push_back(false);
            };
            corner(i0, j0, left, bottom);
            if (bottom) middle(i0 + 1, j0);
            corner(i0 + 2, j0, bottom, right);
            if (right) middle(i0 + 2, j0 + 1);
            corner(i0 + 2, j0 + 2, right, top);
            if (top) middle(i0 + 1, j0 + 2);
            corner(i0, j0 + 2, top, left);
            if (left) middle(i0, j0 + 1);
            // A fan from a corner off the split sides: no triangle lies along a border.
            const size_t k = size_t(std::find(fanFrom.begin(), fanFrom.end(), true) - fanFrom.begin());
            const size_t count = ring.size();
            for (size_t e = 1; e + 1 < count; ++e)
                addTriangle(out, n, ring[k], ring[(k + e) % count], ring[(k + e + 1) % count]);
        }
}

} // namespace

Mesh HeightField::buildMesh(bool coarse) const {
    Mesh m;
    if (heights_.empty()) return m;
    const int n = cells_ + 1;
    const float lo = -std::abs(settings_.height), hi = std::abs(settings_.height);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vertex v;
            v.position = Vec3((float(i) / float(cells_) - 0.5f) * sizeX_, sample(i, j),
                              (float(j) / float(cells_) - 0.5f) * sizeZ_);
            v.uv = Vec2(float(i), float(j)) / float(cells_);
            m.vertices.push_back(v);
        }
    // Chunk by chunk, so each chunk is one range of the index list that a camera can cull on its own.
    const int side = chunkCells();
    for (int y0 = 0; y0 < cells_; y0 += side)
        for (int x0 = 0; x0 < cells_; x0 += side) {
            const int x1 = std::min(x0 + side, cells_), y1 = std::min(y0 + side, cells_);
            MeshCell cell;
            cell.range.start = uint32_t(m.indices.size());
            if (coarse && (x1 - x0) % 2 == 0 && (y1 - y0) % 2 == 0 && x1 - x0 >= 4 && y1 - y0 >= 4) {
                addCoarseChunk(m.indices, n, x0, y0, x1, y1);
            } else {
                for (int j = y0; j < y1; ++j)
                    for (int i = x0; i < x1; ++i)
                        addCell(m.indices, n, i, j);
            }
            cell.range.count = uint32_t(m.indices.size()) - cell.range.start;
            m.cells.push_back(cell);
        }
    m.makeFlatShaded(); // keeps the triangles' order, so the chunks' ranges hold
    // Colour each facet by its height and steepness once the normals are known.
    for (size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
        Vertex* tri = &m.vertices[t];
        float y = (tri[0].position.y + tri[1].position.y + tri[2].position.y) / 3.f;
        float k = hi > lo ? math::clamp01((y - lo) / (hi - lo)) : 0.5f;
        Vec4 c = glm::mix(settings_.lowColor, settings_.highColor, k);
        float steep = math::clamp01((0.9f - tri[0].normal.y) / 0.25f);
        c = glm::mix(c, settings_.slopeColor, steep);
        tri[0].color = tri[1].color = tri[2].color = c;
    }
    for (MeshCell& cell : m.cells) {
        const Vertex* v = &m.vertices[cell.range.start]; // flat shaded: index i is vertex i
        cell.bounds.min = cell.bounds.max = v[0].position;
        for (uint32_t i = 1; i < cell.range.count; ++i)
            cell.bounds.encapsulate(v[i].position);
    }
    m.markChanged();
    return m;
}

} // namespace eng
