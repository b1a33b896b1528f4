/*
 * Converts keys to readable names and back through one table indexed by the enum's numeric value.
 * A new key needs its name at the same position in the table, since the static_assert compares
 * only the counts and two swapped names would still compile.
 */
#include "engine/input/Key.h"

namespace eng {

namespace {
// Same order as the enum.
// clang-format off
constexpr const char* kNames[] = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Escape", "Tab", "Space", "Return", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "LeftMeta", "RightMeta", "CapsLock",
    "Up", "Down", "Left", "Right",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "Comma", "Period", "Slash",
    "Backquote",
    "Back",
    "Menu",
    "MouseLeft", "MouseRight", "MouseMiddle", "MouseX1", "MouseX2",
};
// clang-format on
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kKeyCount, "key names out of step with the enum");
} // namespace

// The range check also covers Key::Count, which gives "?" instead of reading past the table.
const char* keyName(Key k) {
    int i = int(k);
    return i >= 0 && i < kKeyCount ? kNames[i] : "?";
}

Key keyFromName(std::string_view name) {
    // Linear, case-sensitive search; it can skip None because the fallback returns that anyway.
    for (int i = 1; i < kKeyCount; ++i)
        if (name == kNames[i]) return Key(i);
    return Key::None;
}

Key digitKey(int digit) {
    if (digit < 0 || digit > 9) return Key::None;
    // Relies on Num0 to Num9 being consecutive in the enum: 7 gives Num0 + 7, which is Num7.
    return Key(int(Key::Num0) + digit);
}

} // namespace eng
