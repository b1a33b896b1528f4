/*
 * Maps a pointer position to a fraction of the slide area, the fraction to a value between the
 * bounds, and the value back to anchors for the fill and the handle. Every value change goes
 * through set(), which clamps, stores, redraws and then notifies. Changing a bound or the
 * whole-number mode runs the current value through it again.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

float Slider::clampValue(float v) const {
    // The minimum may be larger than the maximum, which makes the slider count down; clamping
    // needs them sorted.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (whole_) {
        v = std::round(v);
        // Only whole numbers inside the bounds are allowed; with none inside, the nearest bound wins.
        float wlo = std::ceil(lo), whi = std::floor(hi);
        // Clamping after rounding matters: within 0.5..3.5 a value of 3.5 rounds to 4 and comes
        // back to 3.
        if (wlo <= whi) return math::clamp(v, wlo, whi);
        return std::round(lo);
    }
    return math::clamp(v, lo, hi);
}

void Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::errorf("Slider '{}' value {} refused; it stays {}", object().name(), v, value_);
        return;
    }
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Slider '{}' minimum {} refused", object().name(), v);
        return;
    }
    min_ = v;
    set(value_, true);
    // The value may be unchanged while its place moves: 5 in 0..10 sits at 0.5, but in 0..20 at
    // 0.25.
    updateVisuals();
}

void Slider::setMaxValue(float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Slider '{}' maximum {} refused", object().name(), v);
        return;
    }
    max_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.f;
    // Reversed bounds work too: 2 between 10 and 0 gives -8 / -10 = 0.8.
    return math::clamp01((value_ - min_) / (max_ - min_));
}

void Slider::setNormalizedValue(float n) {
    if (!std::isfinite(n)) return;
    setValue(min_ + (max_ - min_) * math::clamp01(n));
}

void Slider::setFromPointer(const Vec2& p) {
    const RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get())
        if (Transform* parent = h->transform().parent())
            area = parent->object().getComponent<RectTransform>();
    // Without a handle parent that has a rectangle, the slider's own rectangle is the slide area.
    Rect r = area ? area->screenRect() : RectTransform::placementOf(object()).rect;
    float n = 0.f;
    switch (direction) {
    case Direction::LeftToRight:
        n = r.w > 0.f ? (p.x - r.x) / r.w : 0.f;
        break;
    case Direction::RightToLeft:
        // With the area at x 100 and 200 wide, a pointer at 150 gives 1 - 0.25 = 0.75. An area
        // without width gives 0, the minimum.
        n = r.w > 0.f ? 1.f - (p.x - r.x) / r.w : 0.f;
        break;
    case Direction::BottomToTop:
        n = r.h > 0.f ? (p.y - r.y) / r.h : 0.f;
        break;
    case Direction::TopToBottom:
        n = r.h > 0.f ? 1.f - (p.y - r.y) / r.h : 0.f;
        break;
    }
    setNormalizedValue(n);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    // Checked on each move, because a group can turn interaction off during a drag.
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::updateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        // At 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
        f->anchorMin[axis] = reversed ? 1.f - n : 0.f;
        f->anchorMax[axis] = reversed ? 1.f : n;
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1.f - n : n;
    }
}

void Slider::refresh(bool groupsAllow) {
    Selectable::refresh(groupsAllow);
    updateVisuals();
}

} // namespace eng
