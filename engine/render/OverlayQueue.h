#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

#include <cstdint>
#include <memory>
#include <utility>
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
///
/// A large, unturned textured quad is drawn only where its texture's occupancy says it can blend anything:
/// the whole quad again for each such part, cut to it by a scissor, so the pixels it draws are the very
/// ones it drew whole. A quad too faint to change an 8-bit pixel is left out.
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
    // How a large textured quad was cut, kept across frames: the same quads come back every frame.
    struct Cut {
        std::weak_ptr<Texture> texture;
        uint64_t revision;
        int wrap;
        bool mipmaps, fromRed;
        Rect rect, uv;
        Vec2 scale;
        bool whole;
        std::vector<Box> boxes;
        uint64_t used;
    };
    int findRun(const Item& item, const Rect& clip) const;
    void place(const Item& item, const Rect& clip);
    /// The pixel boxes outside which a quad blends nothing; null when it is to be drawn whole.
    const std::vector<Box>* cutOf(const Draw2D::Quad& q, Vec2 pixelScale);

    std::vector<Cut> cuts_;
    uint64_t builds_ = 0;
    // Scratch: the scissors of a cut quad's parts, each with the pixel box it gives.
    std::vector<std::pair<Rect, Box>> parts_;

    std::vector<Pending> pending_;
    std::vector<Item> items_;
};

} // namespace eng
