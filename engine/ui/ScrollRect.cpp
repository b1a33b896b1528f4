/*
 * Slides a content element behind a view rectangle, driven by drags, leftover speed, a scrollbar
 * or direct calls. Rectangles are compared in screen pixels, while movement is applied to the
 * content's anchored position, so pixel distances are divided by its parent's scale. Clamping
 * follows drag and inertia moves, and listeners hear of a new position through notifyIfMoved,
 * which drops repeats.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace eng {

Rect ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v->screenRect();
    return RectTransform::placementOf(object()).rect;
}

// The share of the hidden length that lies before the view's left or bottom edge. Content 500 wide
// starting at -150 behind a view 200 wide at 0 hides 300, so the result is 150 / 300 = 0.5.
// Vertically, 0 shows the bottom and 1 the top. Content that fits, or none at all, gives 0.
float ScrollRect::normalized(int axis) const {
    RectTransform* c = content.get();
    if (!c) return 0.f;
    const Rect v = viewRect(), r = c->screenRect();
    const float hidden = axis == 0 ? r.w - v.w : r.h - v.h;
    if (hidden <= 0.f) return 0.f;
    return axis == 0 ? (v.x - r.x) / hidden : (v.y - r.y) / hidden;
}

void ScrollRect::setNormalized(int axis, float n) {
    RectTransform* c = content.get();
    if (!c || !std::isfinite(n)) return;
    const Rect v = viewRect(), r = c->screenRect();
    const float hidden = axis == 0 ? r.w - v.w : r.h - v.h;
    if (hidden <= 0.f) return;
    if (movementType == Movement::Clamped) n = math::clamp01(n);
    // The inverse of normalized(): with 300 pixels hidden, a view at 0 and n = 1, the content
    // should start at -300. From -150 that is -150 pixels, or -75 units at scale 2.
    const float want = (axis == 0 ? v.x : v.y) - n * hidden;
    const float pixels = want - (axis == 0 ? r.x : r.y);
    const Vec2 scale = c->parentPixelScale();
    Vec2 p = c->anchoredPosition();
    p[axis] += scale[axis] > 0.f ? pixels / scale[axis] : 0.f;
    c->setAnchoredPosition(p);
    notifyIfMoved();
}

float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollRect::setHorizontalNormalizedPosition(float n) { setNormalized(0, n); }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setVerticalNormalizedPosition(float n) { setNormalized(1, n); }

void ScrollRect::clampContent() {
    if (movementType != Movement::Clamped || !content) return;
    // The rectangles are read afresh for each axis, because correcting the first may already have
    // moved the content and notified listeners.
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const Rect v = viewRect(), r = content->screenRect();
        const float hidden = axis == 0 ? r.w - v.w : r.h - v.h;
        float n = normalized(axis);
        // Content narrower than the view rests at its start.
        if (hidden <= 0.f) {
            // The start is the left edge horizontally but the top edge vertically, so short lists
            // hang from the top.
            const float offset = (axis == 0 ? v.x - r.x : (v.y + v.h) - (r.y + r.h));
            if (offset != 0.f) {
                Vec2 p = content->anchoredPosition();
                const Vec2 scale = content->parentPixelScale();
                p[axis] += scale[axis] > 0.f ? offset / scale[axis] : 0.f;
                content->setAnchoredPosition(p);
            }
            velocity_[axis] = 0.f;
            continue;
        }
        if (n < 0.f || n > 1.f) {
            setNormalized(axis, math::clamp01(n));
            // Speed into an edge is dropped, or inertia would keep pushing against it.
            velocity_[axis] = 0.f;
        }
    }
}

void ScrollRect::moveContent(const Vec2& units) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 p = c->anchoredPosition();
    if (horizontal) p.x += units.x;
    if (vertical) p.y += units.y;
    c->setAnchoredPosition(p);
    clampContent();
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = Vec2(0);
    dragStartContent_ = content->anchoredPosition();
    // From the press, so the content stays under the finger once the drag threshold is crossed.
    dragStartPointer_ = e.pressPosition;
    onDragStart.invoke(e);
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    // The lower bound keeps the division below finite when the parent is scaled to zero.
    const Vec2 scale = glm::max(c->parentPixelScale(), Vec2(1e-6f));
    const Vec2 before = c->anchoredPosition();
    // Computed from the drag's start, not added up frame by frame, so rounding and earlier
    // clamping don't build up an offset from the pointer.
    Vec2 p = dragStartContent_ + (e.position - dragStartPointer_) / scale;
    if (!horizontal) p.x = before.x;
    if (!vertical) p.y = before.y;
    c->setAnchoredPosition(p);
    clampContent();
    const float dt = Time::unscaledDeltaTime();
    if (dt > 0.f) {
        // Smoothed, so one jerky frame doesn't fling the content.
        const Vec2 v = (c->anchoredPosition() - before) / dt;
        // Half the old speed and half the new: from rest, 10 units in 0.02 s measure 500 units a
        // second and store 250. The movement is measured after clamping, so dragging against an
        // edge adds no speed.
        velocity_ = glm::mix(velocity_, v, 0.5f);
    }
    notifyIfMoved();
    onDragMove.invoke(e);
}

void ScrollRect::onEndDrag(const PointerEvent& e) {
    // An end without an accepted begin, or one after onDisable cleared the flag, is ignored and
    // raises no event.
    if (!dragging_) return;
    dragging_ = false;
    if (!inertia) velocity_ = Vec2(0);
    onDragEnd.invoke(e);
}

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = Vec2(0);
}

void ScrollRect::onFrame() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime();
    // Below one unit a second the content stops outright, since the decay alone would never reach
    // zero.
    if (!dragging_ && inertia && dt > 0.f && glm::length(velocity_) > 1.f) {
        // The rate is the share of speed kept after a second, whatever the frame rate: 0.25 leaves
        // half after 0.5 s.
        velocity_ *= std::pow(math::clamp01(decelerationRate), dt);
        moveContent(velocity_ * dt);
    } else if (!dragging_) {
        velocity_ = Vec2(0);
    }
    // A scrollbar the player moved drives the content; otherwise the content drives the bar.
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        // The bar counts as moved when its value differs from the one stored last frame. During a
        // drag, or while the stored value is negative, the bar follows the content.
        if (lastBarValue_ >= 0.f && bar->value() != lastBarValue_ && !dragging_) {
            setHorizontalNormalizedPosition(bar->value());
        } else {
            // Set without notifying, so following the content doesn't look like input from the
            // bar.
            bar->setValueWithoutNotify(horizontalNormalizedPosition());
        }
        // Read back from the bar rather than from the content, so a value the bar adjusts isn't
        // taken for a move next frame.
        lastBarValue_ = bar->value();
    }
    notifyIfMoved();
}

void ScrollRect::notifyIfMoved() {
    Vec2 n(normalized(0), normalized(1));
    if (n == lastNormalized_) return;
    // Stored before the listeners run, so one that sets the same position again doesn't cause
    // another call.
    lastNormalized_ = n;
    onValueChanged.invoke(n);
}

} // namespace eng
