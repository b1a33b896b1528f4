/*
 * Translates SDL's keycodes and mouse button numbers into the engine's Key values. Both functions
 * are plain lookups without state. Runs of neighbouring keycodes are mapped by offset and the rest
 * by a switch, with Key::None for whatever isn't listed.
 */
#include "engine/input/SdlKeyMap.h"

#include <SDL.h>

namespace eng {

Key keyFromSdl(int32_t k) {
    // Works by offset: SDLK_c is SDLK_a + 2 and gives Key::A + 2. This and the three ranges below
    // need the Key values to be consecutive and in SDL's order, so inserting a key inside one of
    // these runs would shift the ones after it.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it can't join this range and has its own case.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return Key(int(Key::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return Key::Keypad0;
    case SDLK_KP_ENTER:
        return Key::KeypadEnter;
    case SDLK_KP_PLUS:
        return Key::KeypadPlus;
    case SDLK_KP_MINUS:
        return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY:
        return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE:
        return Key::KeypadDivide;
    case SDLK_KP_PERIOD:
        return Key::KeypadPeriod;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_INSERT:
        return Key::Insert;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_PAGEUP:
        return Key::PageUp;
    case SDLK_PAGEDOWN:
        return Key::PageDown;
    case SDLK_LSHIFT:
        return Key::LeftShift;
    case SDLK_RSHIFT:
        return Key::RightShift;
    case SDLK_LCTRL:
        return Key::LeftCtrl;
    case SDLK_RCTRL:
        return Key::RightCtrl;
    case SDLK_LALT:
        return Key::LeftAlt;
    case SDLK_RALT:
        return Key::RightAlt;
    case SDLK_LGUI:
        return Key::LeftMeta;
    case SDLK_RGUI:
        return Key::RightMeta;
    case SDLK_CAPSLOCK:
        return Key::CapsLock;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_MINUS:
        return Key::Minus;
    case SDLK_EQUALS:
        return Key::Equals;
    case SDLK_LEFTBRACKET:
        return Key::LeftBracket;
    case SDLK_RIGHTBRACKET:
        return Key::RightBracket;
    case SDLK_BACKSLASH:
        return Key::Backslash;
    case SDLK_SEMICOLON:
        return Key::Semicolon;
    case SDLK_QUOTE:
        return Key::Quote;
    case SDLK_COMMA:
        return Key::Comma;
    case SDLK_PERIOD:
        return Key::Period;
    case SDLK_SLASH:
        return Key::Slash;
    case SDLK_BACKQUOTE:
        return Key::Backquote;
    // The code SDL reports for Android's back button.
    case SDLK_AC_BACK:
        return Key::Back;
    // Two SDL codes share one Key, so the game can't tell them apart.
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return Key::Menu;
    default:
        return Key::None;
    }
}

// Listed one by one because SDL numbers the middle button before the right one. Mouse buttons
// become Key values like those of the keyboard.
Key keyFromSdlMouseButton(int button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return Key::MouseLeft;
    case SDL_BUTTON_RIGHT:
        return Key::MouseRight;
    case SDL_BUTTON_MIDDLE:
        return Key::MouseMiddle;
    case SDL_BUTTON_X1:
        return Key::MouseX1;
    case SDL_BUTTON_X2:
        return Key::MouseX2;
    default:
        return Key::None;
    }
}

} // namespace eng
