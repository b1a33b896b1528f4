#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

#include <cstdint>
#include <vector>

namespace eng {

class Texture;

/// The frame's 2D quads as triangles on the CPU: six corners a quad in screen units, turned about each
/// quad's centre, and runs of quads that share a texture and a clip so each run is one draw.
///
/// A quad joins an earlier run when nothing drawn between that run and it covers any of its pixels, so the
/// picture is the same as drawing every quad in submission order. Plain quads draw through a texture's
/// white texel (`Draw2D::Quad::whiteTexel`) and so share runs with text. A clip that cuts nothing off a
/// quad is dropped and a quad its clip hides entirely is left out.
class OverlayQueue {
  public:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
        float alphaFromRed;
    };
    struct Run {
        const Texture* texture; // null: plain colour
        Rect clip;              // w < 0: no clipping
        uint32_t firstVertex;
        uint32_t vertexCount;
    };
    /// A scissor rectangle in framebuffer pixels.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
    };

    /// Builds from quads in the order they were drawn; pixelScale is framebuffer pixels per screen unit.
    void build(const std::vector<Draw2D::Quad>& quads, Vec2 pixelScale = Vec2(1));
    void clear();
    /// The scissor box a clip sets at this scale (never negative in size).
    static Box scissor(const Rect& clip, Vec2 pixelScale);

    std::vector<Vertex> vertices;
    std::vector<Run> runs;

  private:
    struct Bounds {
        float x0, y0, x1, y1;
    };
    struct Pending {
        const Texture* texture;
        Rect clip;
        Vec2 whiteTexel; // x < 0: the run's texture has none known
        Bounds bounds;   // around all its quads
        int first, last; // its quads, linked through Item::next
        uint32_t count;
    };
    struct Item {
        const Draw2D::Quad* quad;
        const Texture* texture;
        Bounds bounds;
        Vec2 corners[4];
        int next;
    };
    int findRun(const Item& item, const Rect& clip) const;

    std::vector<Pending> pending_;
    std::vector<Item> items_;
};

} // namespace eng
