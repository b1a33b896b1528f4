#pragma once
#include "engine/core/MathUtil.h"

#include <memory>
#include <vector>

namespace eng {

class Texture;

/// A rectangle in pixels, origin at the bottom left, y up.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

/// The screen-space quads of one frame (UI canvases, then the immediate GUI pass), drawn over the 3D view
/// in submission order at the end of the frame, then cleared.
class Draw2D {
  public:
    struct Quad {
        Rect rect;
        Vec4 color{1};
        std::shared_ptr<Texture> texture; // null: a plain colour
        Rect uv{0, 0, 1, 1};
        float rotationDegrees = 0; // about the rect's centre, counter-clockwise
        bool alphaFromRed = false; // glyph atlases keep coverage in the red channel
        Rect clip{0, 0, -1, -1};   // w < 0: no clipping
        // Where the texture holds an opaque white texel (x < 0: none known). Plain quads can then be drawn
        // through this texture, in the same draw as quads that use it.
        Vec2 whiteTexel{-1, -1};
    };
    static void add(const Quad& q) { quads_.push_back(q); }
    static void rect(const Rect& r, const Vec4& color) {
        Quad q;
        q.rect = r;
        q.color = color;
        add(q);
    }
    static const std::vector<Quad>& quads() { return quads_; }
    static void clear() { quads_.clear(); }

  private:
    static inline std::vector<Quad> quads_;
};

} // namespace eng
