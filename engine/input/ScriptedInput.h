#pragma once
#include "engine/core/MathUtil.h"
#include "engine/core/Name.h"
#include "engine/input/Key.h"

#include <cstddef>

namespace eng {

/// Input for tests and bots. Each change lands in the same state the real devices feed, at the start of the
/// given frame (Time::frameCount), or with kNow at the start of the next frame.
class ScriptedInput {
  public:
    static constexpr long kNow = -1;

    /// Down for one frame, up the frame after.
    static void pressKey(Key k, long frame = kNow);
    static void holdKey(Key k, long frame = kNow);
    static void releaseKey(Key k, long frame = kNow);

    /// Named buttons ("Fire1"), alongside whatever the bindings hold.
    static void pressButton(Name button, long frame = kNow);
    static void holdButton(Name button, long frame = kNow);
    static void releaseButton(Name button, long frame = kNow);

    /// Forces a named axis to a value (raw and smoothed alike, settings not applied) until cleared.
    static void setAxis(Name axis, float value, long frame = kNow);
    static void clearAxis(Name axis, long frame = kNow);

    /// A mouse movement in pixels (y up); it drives "Mouse X"/"Mouse Y" like a real mouse.
    static void moveMouse(const Vec2& delta, long frame = kNow);
    /// Puts the pointer at a pixel position (y up), moving it there like a real mouse.
    static void setMousePosition(const Vec2& position, long frame = kNow);
    static void scrollWheel(float notches, long frame = kNow);

    /// Fingers by id, positions in pixels with y up. Rest keeps a finger still (Stationary).
    static void touchDown(int fingerId, const Vec2& position, long frame = kNow);
    static void touchMove(int fingerId, const Vec2& position, long frame = kNow);
    static void touchRest(int fingerId, long frame = kNow);
    static void touchLift(int fingerId, long frame = kNow);
    static void touchCancel(int fingerId, long frame = kNow);

    /// The window losing or regaining the focus, as the window system reports it.
    static void setFocus(bool focused, long frame = kNow);

    /// Changes still waiting for their frame.
    static size_t pending();
    /// Drops what is waiting and lets go of everything scripts hold.
    static void clear();
};

} // namespace eng
