/*
 * Holds the lock and visibility flags for the process and pushes both to SDL on each change;
 * without video or a window they are just remembered until apply runs again.
 */
#include "engine/input/Cursor.h"

#include <SDL.h>

namespace eng {

namespace {
bool g_locked = false;
bool g_visible = true;

bool haveWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_GetKeyboardFocus() || SDL_GetMouseFocus() || SDL_GL_GetCurrentWindow();
}
} // namespace

void Cursor::setLocked(bool on) {
    g_locked = on;
    apply();
}

bool Cursor::locked() { return g_locked; }

void Cursor::setVisible(bool on) {
    g_visible = on;
    apply();
}

bool Cursor::visible() { return g_visible; }

void Cursor::apply() {
    if (!haveWindow()) return;
    SDL_SetRelativeMouseMode(g_locked ? SDL_TRUE : SDL_FALSE);
    // Locking hides the cursor without touching g_visible, so unlocking restores the earlier
    // choice.
    SDL_ShowCursor(g_visible && !g_locked ? SDL_ENABLE : SDL_DISABLE);
}

void Cursor::resetFlags() {
    g_locked = false;
    g_visible = true;
}

} // namespace eng
