#pragma once

namespace eng {

/// A GL ES 3.0 context the renderer draws with: a window's, or an offscreen one.
class GlContext {
  public:
    virtual ~GlContext() = default;
    /// Makes the context current on this thread. False when it can't be (lost, or never made).
    virtual bool makeCurrent() = 0;
    /// Still usable; a lost context renders nothing until it is back.
    virtual bool alive() const = 0;
    /// Shows the default framebuffer (a window swaps; offscreen does nothing).
    virtual void present() {}
    /// Has a default framebuffer that is shown on screen.
    virtual bool onScreen() const { return false; }
};

} // namespace eng
