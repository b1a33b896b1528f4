/*
 * Follows one finger from press to release and turns its offset from the centre into two input
 * axes. pointerId_ decides which events count, and letting go or being disabled ends in release(),
 * which centres the knob and zeroes the axes.
 */
#include "engine/ui/TouchStick.h"

#include "engine/core/Object.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void TouchStick::onPointerDown(const PointerEvent& e) {
    if (pointerId_ != -2) return; // a second finger doesn't take over
    pointerId_ = e.pointerId;
    follow(e.position);
}

void TouchStick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointerId_) follow(e.position);
}

void TouchStick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId == pointerId_) release();
}

void TouchStick::onEndDrag(const PointerEvent& e) {
    // Whichever of this and onPointerUp comes first clears the id, so the other finds no match.
    if (e.pointerId == pointerId_) release();
}

void TouchStick::onDisable() {
    if (pointerId_ != -2 || value_ != Vec2(0)) release();
}

void TouchStick::follow(const Vec2& pointer) {
    RectTransform::Placement p = RectTransform::placementOf(object());
    const Vec2 centre(p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f);
    const float units = radius > 0.f ? radius : p.rect.w * 0.5f / std::max(p.scale.x, 1e-6f);
    // A radius of 75 at scale 2 gives 150 pixels, so a finger 75 pixels off centre reads 0.5.
    const float pixels = units * p.scale.x;
    if (pixels <= 0.f) return;
    Vec2 v = (pointer - centre) / pixels;
    const float len = glm::length(v);
    // Beyond the rim only the length is cut, keeping the direction: (3, 4) becomes (0.6, 0.8).
    if (len > 1.f) v /= len;
    value_ = v;
    if (RectTransform* k = knob.get()) k->setAnchoredPosition(v * units);
    InputState::get().setTouchAxis(horizontalAxis, v.x);
    InputState::get().setTouchAxis(verticalAxis, v.y);
}

void TouchStick::release() {
    pointerId_ = -2;
    value_ = Vec2(0);
    if (RectTransform* k = knob.get()) k->setAnchoredPosition(Vec2(0));
    InputState::get().setTouchAxis(horizontalAxis, 0.f);
    InputState::get().setTouchAxis(verticalAxis, 0.f);
}

} // namespace eng
