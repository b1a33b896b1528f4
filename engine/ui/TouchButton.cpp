/*
 * Passes the press state of Selectable on to a named input button.
 */
#include "engine/ui/TouchButton.h"

#include "engine/input/InputState.h"

namespace eng {

void TouchButton::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    feed();
}

void TouchButton::onPointerUp(const PointerEvent& e) {
    Selectable::onPointerUp(e);
    feed();
}

void TouchButton::onDisable() {
    Selectable::onDisable();
    feed();
}

void TouchButton::feed() {
    const bool on = isPressed();
    // Press, release and disable all arrive here; InputState hears only of changes.
    if (on == held_) return;
    held_ = on;
    if (!button.empty()) InputState::get().setTouchButton(button, on);
}

} // namespace eng
