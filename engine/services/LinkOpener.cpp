/*
 * An address goes to the installed handler if there is one, is merely logged in log-only mode or
 * without SDL video, and is otherwise passed to SDL.
 */
#include "engine/services/LinkOpener.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace eng {
namespace {
LinkOpener::Handler& handler() {
    static LinkOpener::Handler h;
    return h;
}
bool& logOnly() {
    static bool on = false;
    return on;
}
} // namespace

void LinkOpener::setHandler(Handler h) { handler() = std::move(h); }
void LinkOpener::setLogOnly(bool on) { logOnly() = on; }

bool LinkOpener::open(std::string_view url) {
    if (url.empty()) {
        Log::warning("Store link: no address for this button");
        return false;
    }
    // Comes before the display check, so a handler works in headless runs too; its result is
    // returned unchanged.
    if (handler()) return handler()(url);
    if (logOnly() || SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::infof("Store link: {} (not opened: no display)", url);
        return false;
    }
    // SDL needs a null-terminated string, which a string_view doesn't promise.
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        Log::warningf("Store link: could not open {}: {}", url, SDL_GetError());
        return false;
    }
    Log::infof("Store link: opened {}", url);
    return true;
}

} // namespace eng
