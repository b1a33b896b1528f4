#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

class Object;

/// One pointer (the mouse or a finger) as a UI handler sees it. Pixels, y up.
struct PointerEvent {
    int pointerId = -1; // -1: the mouse; otherwise the finger id
    Vec2 position{0};
    Vec2 delta{0}; // since the last frame
    Vec2 pressPosition{0};
    bool dragging = false;
    Object* hit = nullptr;     // the topmost raycast target's object under the pointer, valid during the call
    Object* pressed = nullptr; // the object that took the press, valid during the call
};

} // namespace eng
