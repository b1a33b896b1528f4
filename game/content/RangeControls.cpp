/*
 * Saves the current "Fire2" binding before replacing it on enable; disable puts the copy back and
 * clears it, so a second disable restores nothing.
 */
#include "game/content/RangeControls.h"

void RangeControls::onEnable() {
    static const eng::Name run("Fire2");
    if (const eng::ButtonBinding* b = eng::InputBindings::button(run)) saved_ = *b;
    eng::ButtonBinding shift;
    shift.name = run;
    shift.keys = {eng::Key::LeftShift, eng::Key::RightShift};
    shift.padButtons = {eng::GamepadButton::LeftStick};
    eng::InputBindings::setButton(shift);
}

void RangeControls::onDisable() {
    if (saved_) eng::InputBindings::setButton(*saved_);
    saved_.reset();
}
