#include "engine/ui/TouchLookPad.h"

#include "engine/core/Object.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

void TouchLookPad::onPointerUp(const PointerEvent&) { pointers_ = std::max(0, pointers_ - 1); }

void TouchLookPad::onDrag(const PointerEvent& e) {
    // Measured in canvas units so a turn takes the same share of the screen on any device.
    const Vec2 scale = glm::max(RectTransform::placementOf(object()).scale, Vec2(1e-6f));
    const Vec2 d = e.delta / scale * sensitivity;
    InputState::get().addTouchAxisDelta(horizontalAxis, d.x);
    InputState::get().addTouchAxisDelta(verticalAxis, d.y);
}

} // namespace eng
