#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen this frame. Positions are pixels with y up from the bottom.
struct Touch {
    int fingerId = 0;
    Vec2 position{0};
    Vec2 deltaPosition{0}; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace eng
