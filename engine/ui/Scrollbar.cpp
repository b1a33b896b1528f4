/*
 * Turns pointer positions into a value in 0..1 and places the handle by moving its anchors inside
 * the track. A press first decides where on the handle it holds, and every later drag uses that
 * hold in along(). All value changes pass through set(), which checks, snaps, stores, redraws and
 * then notifies, so a listener already reads the new value.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

void Scrollbar::set(float v, bool notify) {
    if (!std::isfinite(v)) {
        Log::errorf("Scrollbar '{}' value {} refused; it stays {}", object().name(), v, value_);
        return;
    }
    v = math::clamp01(v);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    // Stopping here also ends the loop when a listener sets the same value back.
    if (v == value_) return;
    value_ = v;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::setSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = math::clamp01(s);
    updateVisuals();
}

Rect Scrollbar::track() const {
    if (RectTransform* h = handleRect.get())
        if (Transform* parent = h->transform().parent())
            if (auto* rt = parent->object().getComponent<RectTransform>()) return rt->screenRect();
    return RectTransform::placementOf(object()).rect;
}

// The pointer's place along the track, 0..1, where a value of 0 puts the handle at the start.
float Scrollbar::along(const Vec2& p, const Rect& r) const {
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float len = horizontal ? r.w : r.h;
    const float free = len * (1.f - size_);
    // A handle that fills the track has no room to move, and the division below would be by zero.
    if (free <= 0.f) return 0.f;
    float at = horizontal ? p.x - r.x : p.y - r.y;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) at = len - at;
    // On a 200 wide track with size 0.2, held at its middle, a pointer at 100 gives (100 - 20) /
    // 160 = 0.5. Results outside 0..1 are left for set() to clamp.
    return (at - grab_ * len * size_) / free;
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    const Rect r = track();
    // Taking the handle keeps it under the pointer; pressing the track centres the handle there.
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float len = horizontal ? r.w : r.h;
    grab_ = 0.5f;
    if (len > 0.f && size_ > 0.f) {
        float at = horizontal ? e.position.x - r.x : e.position.y - r.y;
        if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) at = len - at;
        const float start = value_ * (1.f - size_) * len;
        // With value 0.5 on that 200 wide track the handle starts at 80, so a press at 90 gives 10
        // / 40 = 0.25.
        const float g = (at - start) / (size_ * len);
        if (g >= 0.f && g <= 1.f) {
            grab_ = g;
            return;
        }
    }
    setValue(along(e.position, r));
}

void Scrollbar::onDrag(const PointerEvent& e) {
    if (isInteractable()) setValue(along(e.position, track()));
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    const float start = value_ * (1.f - size_);
    // Value 0 with size 0.2 spans 0..0.2, or 0.8..1 when reversed.
    h->anchorMin[axis] = reversed ? 1.f - start - size_ : start;
    h->anchorMax[axis] = reversed ? 1.f - start : start + size_;
}

void Scrollbar::refresh(bool groupsAllow) {
    Selectable::refresh(groupsAllow);
    // Direction and handle are public fields without setters, so changes to them show up here.
    updateVisuals();
}

} // namespace eng
