#pragma once
#include "engine/render/GlContext.h"

#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace eng {

/// The game's SDL2 window with its GL ES 3.0 context. It keeps Screen's size current, toggles borderless
/// fullscreen on F11 and Alt+Enter, and asks to quit when closed.
class Window : public GlContext {
  public:
    enum class Vsync { Adaptive, On, Off };

    /// Null, with a log line, when there is no display or no GL ES 3.0 context.
    [[nodiscard]] static std::unique_ptr<Window> open(const std::string& title, int width, int height);
    ~Window() override;

    /// The window's own events (close, resize, fullscreen keys). True when it handled the event itself.
    bool handleEvent(const SDL_Event& e);
    bool closeRequested() const { return closeRequested_; }
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    /// Adaptive where the driver offers it, else on, else off. Returns what was got.
    Vsync enableVsync();
    /// Frames are shown as soon as they are drawn (a measured run).
    void disableVsync();
    Vsync vsync() const { return vsync_; }
    /// Reads the drawable size into Screen.
    void updateScreenSize();

    bool makeCurrent() override;
    bool alive() const override;
    void present() override;
    bool onScreen() const override { return true; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    Vsync vsync_ = Vsync::Off;
};

} // namespace eng
