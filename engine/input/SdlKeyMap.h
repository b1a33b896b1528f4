#pragma once
#include "engine/input/Key.h"

#include <cstdint>

namespace eng {

/// Our key for an SDL keycode (SDL_Keycode); Key::None for keys the game never reads.
Key keyFromSdl(int32_t sdlKeycode);
/// Our key for an SDL mouse button index (SDL_BUTTON_LEFT...); Key::None for others.
Key keyFromSdlMouseButton(int button);

} // namespace eng
