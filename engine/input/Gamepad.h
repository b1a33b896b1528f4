#pragma once

namespace eng {

/// Gamepad buttons, in SDL game controller order so the mapping is a cast.
// clang-format off
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on

/// Gamepad axes after dead zones: sticks in -1..1 with +Y up, triggers in 0..1.
enum class GamepadAxis { None, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kGamepadButtonCount = int(GamepadButton::Count);
constexpr int kGamepadAxisCount = int(GamepadAxis::Count);

} // namespace eng
