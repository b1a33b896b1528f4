/*
 * Makes a current GL ES 3 context without a visible window, by EGL or, when any step of that
 * fails, by SDL. Whichever way succeeds leaves its handle in context_ or sdlContext_, and the
 * other methods pick their API by testing which is set, EGL first. The destructor releases what
 * either way acquired.
 */
#include "engine/render/OffscreenContext.h"

#include "engine/core/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>

#include <cstring>

namespace eng {

std::unique_ptr<OffscreenContext> OffscreenContext::create() {
    std::unique_ptr<OffscreenContext> c(new OffscreenContext());
    if (c->initEgl() || c->initSdl()) {
        Log::infof("Offscreen GL context: {}", c->kind());
        return c;
    }
    Log::error("No offscreen GL context (neither EGL surfaceless nor an SDL window): nothing will be drawn");
    return nullptr;
}

bool OffscreenContext::initEgl() {
    // Asked without a display, EGL lists its client extensions, or returns null where it has none
    // to report.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!ext || !std::strstr(ext, "EGL_MESA_platform_surfaceless")) return false;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return false;
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return false;
    // A surface type of 0 accepts configs that support no surface; left out, it defaults to window
    // configs, which a surfaceless display may not have.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(d, configAttribs, &config, 1, &count);
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) return false;
    display_ = d;
    context_ = ctx;
    // makeCurrent reads the members, so they are set first. On failure both go back to null: a
    // stale context_ would send later calls down the EGL branch even after initSdl succeeds, and
    // be destroyed twice.
    if (!makeCurrent()) {
        eglDestroyContext(d, ctx);
        display_ = context_ = nullptr;
        return false;
    }
    return true;
}

bool OffscreenContext::initSdl() {
    // Video already started by the application is left running: only a start made here sets the
    // flag that leads to a quit.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        sdlVideoStarted_ = true;
    }
    // SDL applies these attributes when it creates the window and context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdlWindow_ = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (sdlWindow_) sdlContext_ = SDL_GL_CreateContext(sdlWindow_);
    if (!sdlContext_) {
        if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
        sdlWindow_ = nullptr;
        if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        sdlVideoStarted_ = false;
        return false;
    }
    return makeCurrent();
}

OffscreenContext::~OffscreenContext() {
    if (context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        // The display stays initialised for the process: terminating unloads the driver, and the next
        // context (tests make many) would load it again.
        eglReleaseThread();
    }
    // Torn down in reverse order of creation: context, window, then the video subsystem.
    if (sdlContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(sdlContext_));
    if (sdlWindow_) SDL_DestroyWindow(sdlWindow_);
    if (sdlVideoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool OffscreenContext::makeCurrent() {
    if (context_) return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    if (sdlContext_) return SDL_GL_MakeCurrent(sdlWindow_, static_cast<SDL_GLContext>(sdlContext_)) == 0;
    return false;
}

// Compares with the calling thread's current context, so it is false on a thread where another
// context, or none, is current.
bool OffscreenContext::alive() const {
    if (context_) return eglGetCurrentContext() == context_;
    if (sdlContext_) return SDL_GL_GetCurrentContext() == sdlContext_;
    return false;
}

} // namespace eng
