#pragma once
#include "engine/render/GlContext.h"

#include <memory>

struct SDL_Window;

namespace eng {

/// A GL ES 3.0 context with no window, for headless screenshots and pixel tests. It tries EGL's
/// surfaceless platform first (Mesa), then a hidden SDL window (for SDL's offscreen video driver).
/// The renderer draws into its own framebuffer object, so no surface is needed.
class OffscreenContext : public GlContext {
  public:
    /// Null, with a log line, when neither way gives a context.
    [[nodiscard]] static std::unique_ptr<OffscreenContext> create();
    ~OffscreenContext() override;

    bool makeCurrent() override;
    bool alive() const override;
    /// "EGL surfaceless" or "SDL offscreen window".
    const char* kind() const { return sdlWindow_ ? "SDL offscreen window" : "EGL surfaceless"; }

  private:
    OffscreenContext() = default;
    bool initEgl();
    bool initSdl();

    void* display_ = nullptr; // EGLDisplay
    void* context_ = nullptr; // EGLContext
    SDL_Window* sdlWindow_ = nullptr;
    void* sdlContext_ = nullptr; // SDL_GLContext
    bool sdlVideoStarted_ = false;
};

} // namespace eng
