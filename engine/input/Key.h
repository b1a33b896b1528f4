#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

/// A keyboard key or mouse button, independent of SDL so headless code and tests need no SDL headers.
// clang-format off
enum class Key : uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Tab, Space, Return, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt, LeftMeta, RightMeta, CapsLock,
    Up, Down, Left, Right,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash, Backquote,
    Back, // the Android back button
    Menu,
    MouseLeft, MouseRight, MouseMiddle, MouseX1, MouseX2,
    Count
};
// clang-format on

constexpr int kKeyCount = int(Key::Count);

/// A readable name for logs and binding tables ("Space", "MouseLeft").
const char* keyName(Key k);
/// The key of that name (as keyName gives it); Key::None for an unknown name.
Key keyFromName(std::string_view name);
/// The key for a number row digit 0..9; Key::None outside that range.
Key digitKey(int digit);

} // namespace eng
