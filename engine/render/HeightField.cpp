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

Mesh HeightField::toMesh() const {
    Mesh m = buildMesh();
    // Once drawn the GPU holds the terrain; its arrays come back from this field's heights when needed.
    m.setSource([field = *this] { return field.buildMesh(); });
    return m;
}

Mesh HeightField::buildMesh() const {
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
    for (int j = 0; j < cells_; ++j)
        for (int i = 0; i < cells_; ++i) {
            uint32_t a = uint32_t(j * n + i), b = a + 1, c = a + uint32_t(n) + 1, d = a + uint32_t(n);
            // Clockwise seen from above (+Y): a, c, b then a, d, c.
            m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
        }
    m.makeFlatShaded();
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
    m.markChanged();
    return m;
}

} // namespace eng
