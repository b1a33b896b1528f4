#pragma once
#include <cstdint>

namespace eng {

/// A framebuffer of the renderer's own: RGBA8 colour (a texture, or a renderbuffer when multisampled) and a
/// 24-bit depth buffer where a pass tests depth in it. Needs the GL context current for every call but
/// `bytes`; fbo 0 (the default) stands for the window's own framebuffer, which it never deletes.
struct RenderTarget {
    uint32_t fbo = 0, color = 0, depth = 0;
    uint32_t colorBuffer = 0; // multisampled targets keep colour in a renderbuffer, not a texture
    int w = 0, h = 0;
    int samples = 1;

    /// What its buffers hold (depth counts 32 bits a sample).
    long bytes() const;
    void destroy();
    /// A colour texture, with a depth buffer only where a pass tests depth in it. False (logged) when the
    /// driver can't make it.
    bool make(int width, int height, bool withDepth);
    /// Colour and depth with `samples` samples a pixel. False (logged, nothing made) when the driver can't.
    bool makeMultisampled(int width, int height, int samples);

    /// Copies a w x h rectangle at (fromX, fromY) to (toX, toY); single-sampled targets only.
    static void blitTo(const RenderTarget& from, int fromX, int fromY, const RenderTarget& to, int toX,
                       int toY, int w, int h);
    /// The same rectangle in both (a multisampled source is resolved, which needs equal rectangles).
    static void blit(const RenderTarget& from, const RenderTarget& to, int x, int y, int w, int h);
    /// The window's framebuffer has a depth buffer the 3D view can be tested in (binds it).
    static bool windowHasDepth();
};

} // namespace eng
