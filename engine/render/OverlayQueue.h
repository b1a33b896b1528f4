#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

#include <cstdint>
#include <vector>

namespace eng {

class Texture;

/// The frame's 2D quads as triangles on the CPU: six corners a quad in screen units, turned about each
/// quad's centre, and runs of quads that share a texture and a clip so each run is one draw.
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

    /// Builds from quads in the order they were drawn.
    void build(const std::vector<Draw2D::Quad>& quads);
    void clear();

    std::vector<Vertex> vertices;
    std::vector<Run> runs;
};

} // namespace eng
