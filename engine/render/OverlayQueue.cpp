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

// A quad whose alpha is below half a step of an 8-bit channel leaves every pixel as it was.
constexpr float kMinVisibleAlpha = 0.5f / 255.f;

// A textured quad is cut down to the parts of it that blend anything only when it is at least this many
// framebuffer pixels a side: smaller ones (glyphs, icons) cost little and would only add corners.
constexpr float kTrimMinPixels = 64.f;
// Filtering reads one texel past a sample, the first mip level three; a grid cell (four texels or more) and
// its neighbours hold all of that. Further levels reach past them, so a quad drawn at under about half its
// texture's size (more texels to a pixel than this) is drawn whole.
constexpr float kTrimMaxTexelsPerPixel = 1.75f;
// Each part of a cut quad is a draw of its own, which costs about as much as blending this many pixels; a
// cut must cost less than this share of the whole quad, in at most so many parts.
constexpr double kTrimPartCost = 6000;
constexpr double kTrimMaxCost = 0.85;
constexpr size_t kTrimMaxParts = 16;
// How many cut quads are remembered from frame to frame.
constexpr size_t kCutsKept = 8;

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The occupancy rows grown by a cell each way (into the opposite edge for a repeating texture, which
// filtering reads there): a cell left at zero samples zero from anywhere inside it.
void grownOccupancy(const Texture::Occupancy& o, bool fromRed, bool repeat, uint32_t* out) {
    const uint32_t* src = fromRed ? o.red : o.alpha;
    const int nx = o.cellsX, ny = o.cellsY;
    const uint32_t all = nx == 32 ? ~0u : (1u << nx) - 1u;
    uint32_t wide[Texture::kOccupancyCells];
    for (int y = 0; y < ny; ++y) {
        const uint32_t r = src[y];
        uint32_t g = r | (r << 1) | (r >> 1);
        if (repeat) g |= (r >> (nx - 1)) | ((r & 1u) << (nx - 1));
        wide[y] = g & all;
    }
    for (int y = 0; y < ny; ++y) {
        uint32_t g = wide[y];
        if (y > 0 || repeat) g |= wide[(y + ny - 1) % ny];
        if (y + 1 < ny || repeat) g |= wide[(y + 1) % ny];
        out[y] = g;
    }
}

// The framebuffer pixel boxes outside which a textured quad blends nothing, in bands from the bottom up,
// none overlapping another. False when the quad is to be drawn whole.
bool trimBoxes(const Draw2D::Quad& q, const Texture& t, Vec2 s, std::vector<OverlayQueue::Box>& boxes) {
    boxes.clear();
    const Rect& uv = q.uv;
    const float u0 = std::min(uv.x, uv.x + uv.w), u1 = std::max(uv.x, uv.x + uv.w);
    const float v0 = std::min(uv.y, uv.y + uv.h), v1 = std::max(uv.y, uv.y + uv.h);
    if (!(u0 >= 0.f && u1 <= 1.f && u1 > u0 && v0 >= 0.f && v1 <= 1.f && v1 > v0)) return false; // no tiling
    // Where the quad's uv.x and uv.x + uv.w land, in framebuffer pixels; likewise in y.
    const double xa = double(q.rect.x) * s.x, xb = double(q.rect.x + q.rect.w) * s.x;
    const double ya = double(q.rect.y) * s.y, yb = double(q.rect.y + q.rect.h) * s.y;
    const double w = std::abs(xb - xa), h = std::abs(yb - ya);
    if (!(std::max({std::abs(xa), std::abs(xb), std::abs(ya), std::abs(yb)}) < 1e7)) return false;
    const int tw = t.width(), th = t.height();
    if (t.mipmaps) {
        // Mip levels of other sizes are made with wider filters: those pictures are trimmed only when
        // enlarged.
        const float limit = powerOfTwo(tw) && powerOfTwo(th) ? kTrimMaxTexelsPerPixel : 1.f;
        if ((u1 - u0) * float(tw) > limit * float(w) || (v1 - v0) * float(th) > limit * float(h))
            return false;
    }
    const Texture::Occupancy& occ = t.occupancy();
    const int nx = occ.cellsX, ny = occ.cellsY;
    if (nx <= 0 || ny <= 0) return false;
    uint32_t grown[Texture::kOccupancyCells];
    grownOccupancy(occ, q.alphaFromRed, t.wrap == Texture::Wrap::Repeat, grown);

    // The quad's pixels, and the pixel span a run of cells [c0, c1) covers along one axis.
    const int qx0 = int(std::floor(std::min(xa, xb))), qx1 = int(std::ceil(std::max(xa, xb)));
    const int qy0 = int(std::floor(std::min(ya, yb))), qy1 = int(std::ceil(std::max(ya, yb)));
    auto span = [](int c0, int c1, int cells, int texels, double uvStart, double uvSize, double pa, double pb,
                   int lo, int hi, int& from, int& to) {
        auto at = [&](int c) {
            const double u = double(Texture::Occupancy::cellStart(c, cells, texels)) / double(texels);
            return pa + (u - uvStart) / uvSize * (pb - pa);
        };
        const double e0 = at(c0), e1 = at(c1);
        from = std::max(lo, int(std::floor(std::min(e0, e1))));
        to = std::min(hi, int(std::ceil(std::max(e0, e1))));
        return from < to;
    };

    // Each cell row's pixel rows; neighbours may share one, which then takes both rows' cells.
    struct RowSpan {
        int from, to;
        uint32_t cells;
    };
    RowSpan rows[Texture::kOccupancyCells];
    int cuts[2 * Texture::kOccupancyCells];
    int nRows = 0, nCuts = 0;
    for (int r = 0; r < ny; ++r) {
        RowSpan row{0, 0, grown[r]};
        if (!span(r, r + 1, ny, th, uv.y, uv.h, ya, yb, qy0, qy1, row.from, row.to)) continue;
        rows[nRows++] = row;
        cuts[nCuts++] = row.from;
        cuts[nCuts++] = row.to;
    }
    std::sort(cuts, cuts + nCuts);
    nCuts = int(std::unique(cuts, cuts + nCuts) - cuts);

    // Bands of pixel rows that take the same cells.
    struct Band {
        int from, to;
        uint32_t cells;
    };
    Band bands[2 * Texture::kOccupancyCells];
    int nBands = 0;
    for (int i = 0; i + 1 < nCuts; ++i) {
        uint32_t m = 0;
        for (int k = 0; k < nRows; ++k)
            if (rows[k].from < cuts[i + 1] && rows[k].to > cuts[i]) m |= rows[k].cells;
        if (nBands > 0 && bands[nBands - 1].cells == m)
            bands[nBands - 1].to = cuts[i + 1];
        else
            bands[nBands++] = {cuts[i], cuts[i + 1], m};
    }

    // The pixel spans of a set of cells, left to right, touching ones joined.
    auto spans = [&](uint32_t cells, int(&x0)[Texture::kOccupancyCells], int(&x1)[Texture::kOccupancyCells]) {
        int n = 0;
        for (int c = 0; c < nx;) {
            if (!(cells >> c & 1u)) {
                ++c;
                continue;
            }
            int c1 = c;
            while (c1 < nx && (cells >> c1 & 1u))
                ++c1;
            if (span(c, c1, nx, tw, uv.x, uv.w, xa, xb, qx0, qx1, x0[n], x1[n])) ++n;
            c = c1;
        }
        if ((xb - xa) * double(uv.w) < 0.0) { // a flipped picture lists them right to left
            std::reverse(x0, x0 + n);
            std::reverse(x1, x1 + n);
        }
        int m = 0;
        for (int k = 0; k < n; ++k) {
            if (m > 0 && x0[k] <= x1[m - 1]) {
                x1[m - 1] = std::max(x1[m - 1], x1[k]);
                continue;
            }
            x0[m] = x0[k];
            x1[m] = x1[k];
            ++m;
        }
        return m;
    };
    // Each part is a draw of its own: neighbouring bands are drawn as one where the draws they save cost
    // more than the pixels they add. best[j]: the least cost of bands [0, j), from[j]: where its last group
    // starts.
    int x0[Texture::kOccupancyCells], x1[Texture::kOccupancyCells];
    double best[2 * Texture::kOccupancyCells + 1];
    int groupStart[2 * Texture::kOccupancyCells + 1];
    best[0] = 0;
    for (int j = 1; j <= nBands; ++j) {
        best[j] = INFINITY;
        uint32_t cells = 0;
        for (int i = j - 1; i >= 0; --i) {
            cells |= bands[i].cells;
            double cost = 0;
            if (cells) {
                const int n = spans(cells, x0, x1);
                const double height = double(bands[j - 1].to - bands[i].from);
                for (int k = 0; k < n; ++k)
                    cost += double(x1[k] - x0[k]) * height + kTrimPartCost;
            }
            if (best[i] + cost < best[j]) {
                best[j] = best[i] + cost;
                groupStart[j] = i;
            }
        }
    }
    if (!(best[nBands] < kTrimMaxCost * double(qx1 - qx0) * double(qy1 - qy0))) return false;
    for (int j = nBands; j > 0; j = groupStart[j]) {
        const int i = groupStart[j];
        uint32_t cells = 0;
        for (int k = i; k < j; ++k)
            cells |= bands[k].cells;
        const int n = cells ? spans(cells, x0, x1) : 0;
        for (int k = 0; k < n; ++k)
            boxes.push_back({x0[k], bands[i].from, x1[k] - x0[k], bands[j - 1].to - bands[i].from});
    }
    return boxes.size() <= kTrimMaxParts;
}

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

void OverlayQueue::place(const Item& item, const Rect& clip) {
    const int index = int(items_.size());
    const int r = findRun(item, clip);
    const Bounds& b = item.bounds;
    if (r < 0) {
        pending_.push_back({item.texture, clip, item.quad->whiteTexel, b, index, index, 1});
    } else {
        Pending& p = pending_[size_t(r)];
        if (item.texture && p.texture != item.texture) p.texture = item.texture; // a plain run takes it
        if (item.texture && p.whiteTexel.x < 0.f) p.whiteTexel = item.quad->whiteTexel;
        p.bounds = {std::min(p.bounds.x0, b.x0), std::min(p.bounds.y0, b.y0), std::max(p.bounds.x1, b.x1),
                    std::max(p.bounds.y1, b.y1)};
        items_[size_t(p.last)].next = index;
        p.last = index;
        ++p.count;
    }
    items_.push_back(item);
}

const std::vector<OverlayQueue::Box>* OverlayQueue::cutOf(const Draw2D::Quad& q, Vec2 s) {
    if (!q.texture || q.rotationDegrees != 0.f) return nullptr;
    if (!(std::abs(q.rect.w * s.x) >= kTrimMinPixels && std::abs(q.rect.h * s.y) >= kTrimMinPixels))
        return nullptr;
    const Texture& t = *q.texture;
    Cut* slot = nullptr;
    for (Cut& c : cuts_) {
        if (c.texture.lock() == q.texture && c.revision == t.revision() && c.wrap == int(t.wrap) &&
            c.mipmaps == t.mipmaps && c.fromRed == q.alphaFromRed && sameClip(c.rect, q.rect) &&
            sameClip(c.uv, q.uv) && c.scale == s) {
            c.used = builds_;
            return c.whole ? nullptr : &c.boxes;
        }
        if (!slot || c.used < slot->used) slot = &c;
    }
    if (cuts_.size() < kCutsKept) slot = &cuts_.emplace_back();
    Cut& c = *slot;
    c.texture = q.texture;
    c.revision = t.revision();
    c.wrap = int(t.wrap);
    c.mipmaps = t.mipmaps;
    c.fromRed = q.alphaFromRed;
    c.rect = q.rect;
    c.uv = q.uv;
    c.scale = s;
    c.used = builds_;
    c.whole = !trimBoxes(q, t, s, c.boxes);
    return c.whole ? nullptr : &c.boxes;
}

void OverlayQueue::build(const std::vector<Draw2D::Quad>& quads, Vec2 pixelScale) {
    clear();
    ++builds_;
    if (!(pixelScale.x > 0.f) || !(pixelScale.y > 0.f)) pixelScale = Vec2(1);
    items_.reserve(quads.size());
    for (const Draw2D::Quad& q : quads) {
        // A see-through or empty quad changes no pixel; blending it would still cost its whole area.
        if (!(q.color.w >= kMinVisibleAlpha) || q.rect.w == 0.f || q.rect.h == 0.f) continue;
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

        const std::vector<Box>* cut = finite && item.texture ? cutOf(q, pixelScale) : nullptr;
        if (!cut) {
            place(item, clip);
            continue;
        }
        // The whole quad again for each part that blends anything, cut to that part by a scissor: the same
        // triangles give the same pixels. Parts below or left of the frame lose what the frame has not.
        Box limit{0, 0, 1 << 30, 1 << 30};
        if (clip.w >= 0.f) limit = scissor(clip, pixelScale);
        parts_.clear();
        bool exact = true;
        for (const Box& box : *cut) {
            const int x0 = std::max(box.x, limit.x), x1 = std::min(box.x + box.w, limit.x + limit.w);
            const int y0 = std::max(box.y, limit.y), y1 = std::min(box.y + box.h, limit.y + limit.h);
            if (x0 >= x1 || y0 >= y1) continue;
            const Rect part{(float(x0) + 0.25f) / pixelScale.x, (float(y0) + 0.25f) / pixelScale.y,
                            (float(x1 - x0) - 0.5f) / pixelScale.x, (float(y1 - y0) - 0.5f) / pixelScale.y};
            const Box back = scissor(part, pixelScale);
            exact = exact && back.x == x0 && back.y == y0 && back.w == x1 - x0 && back.h == y1 - y0;
            parts_.emplace_back(part, back);
        }
        if (!exact) { // a scale the boxes cannot be given at: parts that overlap would blend twice
            place(item, clip);
            continue;
        }
        const Bounds whole = b;
        for (const auto& [part, box] : parts_) {
            item.bounds = {std::max(whole.x0, float(box.x) - kPad), std::max(whole.y0, float(box.y) - kPad),
                           std::min(whole.x1, float(box.x + box.w) + kPad),
                           std::min(whole.y1, float(box.y + box.h) + kPad)};
            place(item, part);
        }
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
