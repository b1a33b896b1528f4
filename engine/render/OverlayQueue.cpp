#include "engine/render/OverlayQueue.h"

#include <cmath>

namespace eng {

namespace {

bool sameClip(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

} // namespace

void OverlayQueue::clear() {
    vertices.clear();
    runs.clear();
}

void OverlayQueue::build(const std::vector<Draw2D::Quad>& quads) {
    clear();
    vertices.reserve(quads.size() * 6);
    for (const Draw2D::Quad& q : quads) {
        // A see-through or empty quad changes no pixel; blending it would still cost its whole area.
        if (q.color.w <= 0.f || q.rect.w == 0.f || q.rect.h == 0.f) continue;
        const Vec2 c(q.rect.x + q.rect.w * 0.5f, q.rect.y + q.rect.h * 0.5f);
        const float a = q.rotationDegrees * math::kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        auto corner = [&](float dx, float dy, float u, float v) {
            Vec2 d(dx * q.rect.w * 0.5f, dy * q.rect.h * 0.5f);
            Vec2 p = c + Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
            return Vertex{p, Vec2(q.uv.x + u * q.uv.w, q.uv.y + v * q.uv.h), q.color,
                          q.alphaFromRed ? 1.f : 0.f};
        };
        const Vertex v0 = corner(-1, -1, 0, 0), v1 = corner(1, -1, 1, 0), v2 = corner(1, 1, 1, 1),
                     v3 = corner(-1, 1, 0, 1);
        const uint32_t first = uint32_t(vertices.size());
        vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
        if (!runs.empty() && runs.back().texture == q.texture.get() && sameClip(runs.back().clip, q.clip))
            runs.back().vertexCount += 6;
        else
            runs.push_back({q.texture.get(), q.clip, first, 6});
    }
}

} // namespace eng
