/*
 * Answers each query from the one InputState instance, so callers need no object of their own and
 * hold no state here. Most values were fixed when that state last began a frame; axes and buttons
 * can also change within the frame through on-screen controls. The setters write the tuning fields
 * of the same state: sensitivity and inversion count the next time an axis is evaluated, the dead
 * zone when the gamepads are next rolled.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
InputState& state() { return InputState::get(); }
} // namespace

float Input::getAxis(Name name) { return state().axis(name, false); }
float Input::getAxisRaw(Name name) { return state().axis(name, true); }
bool Input::getButton(Name name) { return state().buttonHeld(name); }
bool Input::getButtonDown(Name name) { return state().buttonDown(name); }
bool Input::getButtonUp(Name name) { return state().buttonUp(name); }

bool Input::getKey(Key k) { return state().key(k).held; }
bool Input::getKeyDown(Key k) { return state().key(k).down; }
bool Input::getKeyUp(Key k) { return state().key(k).up; }
bool Input::anyKey() { return state().anyKey(); }
bool Input::anyKeyDown() { return state().anyKeyDown(); }

bool Input::backKeyDown() {
    return getKeyDown(Key::Escape) || getKeyDown(Key::Back) || state().padButton(GamepadButton::Back).down;
}

Vec2 Input::mousePosition() { return state().mousePosition(); }
Vec2 Input::mouseDelta() { return state().mouseDelta(); }
bool Input::touchSeen() { return state().touchPresent(); }
bool Input::hasFocus() { return state().focused(); }
Vec2 Input::mouseScrollDelta() { return Vec2(0, state().wheel()); }

int Input::touchCount() { return int(state().touches().size()); }

Touch Input::getTouch(int i) {
    const auto& t = state().touches();
    // The sign is checked before the cast to size_t below, which would turn -1 into a huge index.
    if (i < 0 || i >= int(t.size())) {
        Log::errorf("Touch index {} out of range ({} touches this frame)", i, t.size());
        return Touch{};
    }
    return t[size_t(i)];
}

bool Input::gamepadConnected() { return state().padCount() > 0; }
bool Input::getGamepadButton(GamepadButton b) { return state().padButton(b).held; }
bool Input::getGamepadButtonDown(GamepadButton b) { return state().padButton(b).down; }
float Input::getGamepadAxis(GamepadAxis a) {
    // None and Count mark no real axis, so both answer 0 without a lookup.
    return a == GamepadAxis::None || a == GamepadAxis::Count ? 0.f : state().padAxis(a);
}

void Input::setMouseSensitivity(float s) {
    // std::clamp lets NaN through because its comparisons all fail, so it has to be refused first.
    if (!std::isfinite(s)) {
        Log::errorf("Mouse sensitivity {} refused; it stays {}", s, state().mouseSensitivity);
        return;
    }
    state().mouseSensitivity = std::clamp(s, 0.01f, 100.f);
}
float Input::mouseSensitivity() { return state().mouseSensitivity; }
void Input::setStickDeadZone(float zone) {
    if (!std::isfinite(zone)) {
        Log::errorf("Stick dead zone {} refused; it stays {}", zone, state().stickDeadZone);
        return;
    }
    // The cap of 0.9 keeps the divisor 1 - zone in radialDeadZone at 0.1 or more.
    state().stickDeadZone = std::clamp(zone, 0.f, 0.9f);
}
float Input::stickDeadZone() { return state().stickDeadZone; }
void Input::setInvertY(bool on) { state().invertY = on; }
bool Input::invertY() { return state().invertY; }

} // namespace eng
