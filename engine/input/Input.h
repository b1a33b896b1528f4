#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace eng {

/// Reads the input of the running frame: named axes and buttons, keys, mouse, touches and gamepad.
class Input {
  public:
    /// A named axis, smoothed: keys ease in and out by the binding's sensitivity and gravity.
    static float getAxis(Name name);
    /// A named axis without smoothing: -1, 0 or 1 from keys; analog and mouse values as they are.
    static float getAxisRaw(Name name);
    static bool getButton(Name name);
    static bool getButtonDown(Name name);
    static bool getButtonUp(Name name);

    static bool getKey(Key k);
    static bool getKeyDown(Key k);
    static bool getKeyUp(Key k);
    static bool anyKey();
    static bool anyKeyDown();
    /// Escape on desktop, the back button on Android (and the gamepad's Back button).
    static bool backKeyDown();

    /// Pixels, y up from the bottom of the screen.
    static Vec2 mousePosition();
    /// Pixels moved this frame, y up.
    static Vec2 mouseDelta();
    /// Wheel notches this frame in y; positive away from the user.
    static Vec2 mouseScrollDelta();

    static int touchCount();
    /// The i-th touch of this frame; a default touch (and a log line) when out of range.
    static Touch getTouch(int i);

    /// A finger has touched the screen since the start (on a phone, from the first touch on).
    static bool touchSeen();
    /// The window has the keyboard focus.
    static bool hasFocus();

    static bool gamepadConnected();
    static bool getGamepadButton(GamepadButton b);
    static bool getGamepadButtonDown(GamepadButton b);
    /// Stick and trigger values after dead zones.
    static float getGamepadAxis(GamepadAxis a);

    /// Multiplies the look axes ("Mouse X", "Mouse Y"). Clamped to 0.01..100; non-finite values are refused.
    static void setMouseSensitivity(float s);
    static float mouseSensitivity();
    /// The sticks' radial dead zone, 0..0.9 of full travel (default 0.2); non-finite values are refused.
    static void setStickDeadZone(float zone);
    static float stickDeadZone();
    /// Flips "Mouse Y".
    static void setInvertY(bool on);
    static bool invertY();
};

} // namespace eng
