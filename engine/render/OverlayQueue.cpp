#include "engine/render/OverlayQueue.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// How far back a quad looks for a run to join, in runs and in quads tested for overlap; past either it
// starts a run of its own, which keeps a frame of many quads linear.
constexpr int kLookBack = 64, kMaxTests = 256;
// Pixels added around each quad's bounds: rasterisers snap corners to sub-pixels, and this keeps the
// overlap and clip tests on the safe side of that.
constexpr float kPad = 0.5f;

bool sameClip(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

template <class B> bool overlaps(const B& a, const B& b) {
    return !(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0);
}

int toPixel(float v) { return int(std::clamp(v, -1e8f, 1e8f)); }

} // namespace

OverlayQueue::Box OverlayQueue::scissor(const Rect& clip, Vec2 s) {
    return Box{toPixel(clip.x * s.x), toPixel(clip.y * s.y), std::max(0, toPixel(std::ceil(clip.w * s.x))),
               std::max(0, toPixel(std::ceil(clip.h * s.y)))};
}

void OverlayQueue::clear() {
    vertices.clear();
    runs.clear();
    pending_.clear();
    items_.clear();
}

int OverlayQueue::findRun(const Item& item, const Rect& clip) const {
    const Vec2 white = item.quad->whiteTexel;
    int seen = 0, tests = 0;
    for (int r = int(pending_.size()) - 1; r >= 0 && seen < kLookBack; --r, ++seen) {
        const Pending& p = pending_[size_t(r)];
        const bool sameTexture =
            p.texture == item.texture ||
            (!item.texture && p.whiteTexel.x >= 0.f) ||     // plain quad, texture with white
            (item.texture && !p.texture && white.x >= 0.f); // plain run takes the texture
        if (sameTexture && sameClip(p.clip, clip)) return r;
        // Joining a run further back draws this quad before this run's quads: only if it covers none of them.
        if (!overlaps(p.bounds, item.bounds)) continue;
        for (int i = p.first; i >= 0; i = items_[size_t(i)].next)
            if (++tests > kMaxTests || overlaps(items_[size_t(i)].bounds, item.bounds)) return -1;
    }
    return -1;
}

void OverlayQueue::build(const std::vector<Draw2D::Quad>& quads, Vec2 pixelScale) {
    clear();
    if (!(pixelScale.x > 0.f) || !(pixelScale.y > 0.f)) pixelScale = Vec2(1);
    items_.reserve(quads.size());
    for (const Draw2D::Quad& q : quads) {
        // A see-through or empty quad changes no pixel; blending it would still cost its whole area.
        if (q.color.w <= 0.f || q.rect.w == 0.f || q.rect.h == 0.f) continue;
        Item item;
        item.quad = &q;
        // The renderer draws a texture with no pixels as white.
        item.texture = q.texture && !q.texture->empty() ? q.texture.get() : nullptr;
        item.next = -1;
        const Vec2 c(q.rect.x + q.rect.w * 0.5f, q.rect.y + q.rect.h * 0.5f);
        const float a = q.rotationDegrees * math::kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        const float dx[] = {-1, 1, 1, -1}, dy[] = {-1, -1, 1, 1};
        Bounds& b = item.bounds;
        b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        bool finite = true;
        for (int k = 0; k < 4; ++k) {
            const Vec2 d(dx[k] * q.rect.w * 0.5f, dy[k] * q.rect.h * 0.5f);
            const Vec2 p = c + Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
            item.corners[k] = p;
            finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
            b = {std::min(b.x0, p.x * pixelScale.x), std::min(b.y0, p.y * pixelScale.y),
                 std::max(b.x1, p.x * pixelScale.x), std::max(b.y1, p.y * pixelScale.y)};
        }
        if (!finite) b = {-INFINITY, -INFINITY, INFINITY, INFINITY}; // may cover anything
        b = {b.x0 - kPad, b.y0 - kPad, b.x1 + kPad, b.y1 + kPad};

        Rect clip = q.clip;
        if (clip.w >= 0.f) {
            const Box s = scissor(clip, pixelScale);
            const Bounds box{float(s.x), float(s.y), float(s.x + s.w), float(s.y + s.h)};
            if (s.w == 0 || s.h == 0 || !overlaps(box, b)) continue; // clipped away entirely
            if (b.x0 >= box.x0 && b.y0 >= box.y0 && b.x1 <= box.x1 && b.y1 <= box.y1)
                clip = Rect{0, 0, -1, -1}; // the clip cuts nothing off
        }

        const int index = int(items_.size());
        const int r = findRun(item, clip);
        if (r < 0) {
            pending_.push_back({item.texture, clip, q.whiteTexel, b, index, index, 1});
        } else {
            Pending& p = pending_[size_t(r)];
            if (item.texture && p.texture != item.texture) p.texture = item.texture; // a plain run takes it
            if (item.texture && p.whiteTexel.x < 0.f) p.whiteTexel = q.whiteTexel;
            p.bounds = {std::min(p.bounds.x0, b.x0), std::min(p.bounds.y0, b.y0), std::max(p.bounds.x1, b.x1),
                        std::max(p.bounds.y1, b.y1)};
            items_[size_t(p.last)].next = index;
            p.last = index;
            ++p.count;
        }
        items_.push_back(item);
    }

    vertices.reserve(items_.size() * 6);
    runs.reserve(pending_.size());
    for (const Pending& p : pending_) {
        runs.push_back({p.texture, p.clip, uint32_t(vertices.size()), p.count * 6});
        for (int i = p.first; i >= 0; i = items_[size_t(i)].next) {
            const Item& it = items_[size_t(i)];
            const Draw2D::Quad& q = *it.quad;
            const float alpha = q.alphaFromRed ? 1.f : 0.f;
            auto corner = [&](int k, float u, float v) {
                // A plain quad in a textured run samples only the texture's white texel.
                const Vec2 uv =
                    !it.texture && p.texture ? p.whiteTexel : Vec2(q.uv.x + u * q.uv.w, q.uv.y + v * q.uv.h);
                return Vertex{it.corners[k], uv, q.color, alpha};
            };
            const Vertex v0 = corner(0, 0, 0), v1 = corner(1, 1, 0), v2 = corner(2, 1, 1),
                         v3 = corner(3, 0, 1);
            vertices.insert(vertices.end(), {v0, v1, v2, v0, v2, v3});
        }
    }
}

} // namespace eng
