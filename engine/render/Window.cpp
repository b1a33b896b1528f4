#include "engine/render/Window.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <SDL.h>

namespace eng {

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height) {
    // On X11 SDL makes the ES context through GLX when the driver offers ES there, else through EGL. GLX
    // is the one to want: a software driver hands frames to the X server through shared memory, where its
    // EGL path sends every frame down the X socket (a fifth of the frame rate at 1280 x 720).
    // A phone holds the game sideways only, either way round.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::errorf("No window: SDL video failed to start ({})", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view is drawn straight into the window when no multisampling or scaling needs a target of
    // the renderer's own; then it is depth-tested there.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    std::unique_ptr<Window> w(new Window());
    if (width <= 0 || height <= 0) {
        Log::warningf("Window size {} x {} refused; using 1280 x 720", width, height);
        width = 1280;
        height = 720;
    }
    w->window_ =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        Log::errorf("No window: {}", SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::errorf("No GL ES 3.0 context for the window: {}", SDL_GetError());
        return nullptr;
    }
    w->makeCurrent();
    w->enableVsync();
    w->updateScreenSize();
    Log::infof("Window {} x {} open, vsync {}", Screen::width(), Screen::height(),
               w->vsync_ == Vsync::Adaptive ? "adaptive"
               : w->vsync_ == Vsync::On     ? "on"
                                            : "off");
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

Window::Vsync Window::enableVsync() {
    if (SDL_GL_SetSwapInterval(-1) == 0)
        vsync_ = Vsync::Adaptive;
    else if (SDL_GL_SetSwapInterval(1) == 0)
        vsync_ = Vsync::On;
    else {
        SDL_GL_SetSwapInterval(0);
        vsync_ = Vsync::Off;
    }
    return vsync_;
}

void Window::disableVsync() {
    SDL_GL_SetSwapInterval(0);
    vsync_ = Vsync::Off;
}

void Window::updateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    Screen::setSize(w, h);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warningf("Fullscreen toggle failed: {}", SDL_GetError());
        fullscreen_ = !fullscreen_;
    }
    updateScreenSize();
}

bool Window::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.windowID != SDL_GetWindowID(window_)) return false;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            closeRequested_ = true;
            return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            updateScreenSize();
            return true;
        }
        return false;
    case SDL_KEYDOWN: {
        if (e.key.repeat) return false;
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
            toggleFullscreen();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool Window::makeCurrent() {
    return context_ && SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) == 0;
}

bool Window::alive() const { return context_ && SDL_GL_GetCurrentContext() == context_; }

void Window::present() { SDL_GL_SwapWindow(window_); }

} // namespace eng
