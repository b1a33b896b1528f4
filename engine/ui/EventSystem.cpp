/*
 * Turns mouse and touch state into pointer events for UI components. process() builds one sample
 * per pointer, hands each to handle(), then cancels and drops the pointers that had no sample.
 * Between calls a Pointer remembers what it hovers, pressed and may drag, and handle() updates
 * that in a fixed order: lost targets, hover, release, press, drag. Targets are kept as references
 * and looked up again before a call, because a handler may have removed them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Object.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kClickSlop = 10.f; // pixels at 96 dpi a press may wander and still click
// Thresholds are in pixels of a 96 dpi screen; dense screens need a longer travel.
float dpiScale() { return std::max(1.f, Screen::dpi() / 96.f); }
} // namespace

// Finds the pointer or adds it. The reference holds until pointers_ next grows or is erased from.
EventSystem::Pointer& EventSystem::pointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return p;
    Pointer p;
    p.id = id;
    pointers_.push_back(p);
    return pointers_.back();
}

// Climbs from the hit object to the nearest enabled handler that wants one of the masked events,
// so a hit on a button's label reaches the button. Disabled handlers are passed over, and a null
// object gives null.
Component* EventSystem::handlerFor(Object* o, unsigned mask) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->object().components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (h && b && b->isActiveAndEnabled() && (h->pointerEvents() & mask)) return c.get();
        }
    return nullptr;
}

PointerHandler* EventSystem::handler(const Ref<Component>& c) {
    Component* p = c.get();
    return p ? dynamic_cast<PointerHandler*>(p) : nullptr;
}

PointerEvent EventSystem::event(const Pointer& p, const Vec2& position, Object* hit) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.position = position;
    e.delta = position - p.lastPosition;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.hit = hit;
    Component* pressed = p.press.get();
    e.pressed = pressed ? &pressed->object() : nullptr;
    return e;
}

// Ends a press and drag without a click. The event uses the last position, so its delta is zero,
// and it has no hit object.
void EventSystem::cancel(Pointer& p, bool exitHover) {
    PointerEvent e = event(p, p.lastPosition, nullptr);
    if (PointerHandler* h = handler(p.press)) h->onPointerUp(e);
    if (p.dragging)
        if (PointerHandler* h = handler(p.drag)) h->onEndDrag(e);
    if (exitHover)
        if (PointerHandler* h = handler(p.hover)) h->onPointerExit(e);
    if (exitHover) p.hover = nullptr;
    p.press = p.drag = nullptr;
    p.active = p.dragging = p.eligibleForClick = false;
}

void EventSystem::reset() {
    for (auto& p : pointers_)
        cancel(p, true);
    pointers_.clear();
}

Object* EventSystem::hitObject(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return p.hit.get();
    return nullptr;
}

void EventSystem::process() {
    // Resetting tells held and hovered components that the pointer left, so none stays pressed
    // while events are off.
    if (!enabled) {
        reset();
        return;
    }
    // The mouse uses id -1; handle() takes ids below 0 as the mouse.
    std::vector<Sample> samples;
    // No mouse until one shows up, so a phone doesn't hover whatever sits at the origin.
    if (InputState::get().mousePresent() && (!Cursor::locked() || mouseWhileLocked))
        samples.push_back({-1, Input::mousePosition(), Input::getKeyDown(Key::MouseLeft),
                           Input::getKey(Key::MouseLeft), Input::getKeyUp(Key::MouseLeft), false});
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::getTouch(i);
        // A cancelled touch counts as released too, so its handlers still get their closing
        // events; the separate flag stops the click.
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        samples.push_back({t.fingerId, t.position, t.phase == TouchPhase::Began, !ended, ended,
                           t.phase == TouchPhase::Canceled});
    }
    for (auto& p : pointers_)
        p.seen = false;
    for (const Sample& s : samples)
        handle(s);
    // Pointers that went away without a release (the mouse once locked, a finger lost) are cancelled.
    for (auto& p : pointers_)
        if (!p.seen) cancel(p, true);
    // A finger lifted in this pass was seen and stays. Once it gives no sample it is dropped here,
    // with no target left to notify.
    pointers_.erase(
        std::remove_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return !p.seen; }),
        pointers_.end());
}

void EventSystem::handle(const Sample& s) {
    Pointer& p = pointer(s.id);
    p.seen = true;
    Graphic* g = ui_->raycast(s.position);
    Object* hit = g ? &g->object() : nullptr;
    p.hit = hit;
    const bool mouse = s.id < 0;

    // A press whose target went away (disabled, hidden canvas, destroyed) ends without a click.
    if (p.active) {
        PointerEvent e = event(p, s.position, hit);
        if (p.press && !ui_->reachable(*p.press.get())) {
            if (PointerHandler* h = handler(p.press)) h->onPointerUp(e);
            p.press = nullptr;
            p.eligibleForClick = false;
        }
        if (p.drag && !ui_->reachable(*p.drag.get())) {
            if (p.dragging)
                if (PointerHandler* h = handler(p.drag)) h->onEndDrag(e);
            p.drag = nullptr;
            p.dragging = false;
        }
        // A press that found neither a press nor a drag handler also ends here, at the pointer's
        // next sample.
        if (!p.press && !p.drag) p.active = p.eligibleForClick = false;
    }

    // Hover: the mouse always, a finger while it is down (it leaves after its release is handled).
    if (mouse || !s.released) {
        Component* hover = handlerFor(hit, PointerHandler::kEnter | PointerHandler::kExit);
        // Compares handlers, not hit objects, so moving between children of one handler sends
        // nothing. The old handler hears its exit before the new one's enter.
        if (hover != p.hover.get()) {
            PointerEvent e = event(p, s.position, hit);
            if (PointerHandler* h = handler(p.hover)) h->onPointerExit(e);
            p.hover = hover;
            if (PointerHandler* h = handler(p.hover)) h->onPointerEnter(e);
        }
    }

    if (s.released && p.active) {
        PointerEvent e = event(p, s.position, hit);
        Ref<Component> press = p.press;
        // The release must land on the handler that took the press, though it may be over a
        // different child of it. The local copy of the reference is looked up again after
        // onPointerUp, before the click is sent.
        const bool click = !s.canceled && p.eligibleForClick && press &&
                           handlerFor(hit, PointerHandler::kPress) == press.get();
        if (PointerHandler* h = handler(press)) h->onPointerUp(e);
        if (click)
            if (PointerHandler* h = handler(press)) h->onPointerClick(e);
        if (p.dragging)
            if (PointerHandler* h = handler(p.drag)) h->onEndDrag(e);
        p.press = p.drag = nullptr;
        p.active = p.dragging = p.eligibleForClick = false;
    }
    if (!mouse && s.released) {
        PointerEvent e = event(p, s.position, hit);
        if (PointerHandler* h = handler(p.hover)) h->onPointerExit(e);
        p.hover = nullptr;
    }

    if (s.pressed) {
        // Hover is kept, as the step above has just brought it up to date.
        if (p.active) cancel(p, false);
        p.active = true;
        // Both positions are set before the event is built, so onPointerDown gets a zero delta.
        p.pressPosition = p.lastPosition = s.position;
        // Press and drag targets are searched for separately, so a child can take the press while
        // an ancestor takes the drag.
        p.press = handlerFor(hit, PointerHandler::kPress);
        p.drag = handlerFor(hit, PointerHandler::kDragging);
        p.eligibleForClick = true;
        p.dragging = false;
        PointerEvent e = event(p, s.position, hit);
        if (PointerHandler* h = handler(p.press)) h->onPointerDown(e);
    }

    if (p.active && s.held) {
        const bool moved = s.position != p.lastPosition;
        if (!p.dragging && p.drag) {
            PointerHandler* dh = handler(p.drag);
            // Travel is measured from the press point. At 192 dpi the scale is 2, so a threshold
            // of 10 needs 20 pixels; a threshold of 0 starts the drag at once.
            const float threshold = (dh ? dh->dragThreshold() : kClickSlop) * dpiScale();
            if (dh && glm::length(s.position - p.pressPosition) >= threshold) {
                p.dragging = true;
                PointerEvent e = event(p, s.position, hit);
                dh->onBeginDrag(e);
                // Dragging something other than what was pressed releases the press without a click.
                if (p.press && p.press.get() != p.drag.get()) {
                    if (PointerHandler* ph = handler(p.press)) ph->onPointerUp(e);
                    p.press = nullptr;
                    p.eligibleForClick = false;
                }
            }
        }
        // Real travel ends the chance of a click, even on handlers that drag from the press.
        if (p.dragging && glm::length(s.position - p.pressPosition) >= kClickSlop * dpiScale())
            p.eligibleForClick = false;
        // The sample that starts a drag also sends onDrag if the pointer moved; a pointer held
        // still sends none.
        if (p.dragging && moved) {
            PointerEvent e = event(p, s.position, hit);
            if (PointerHandler* h = handler(p.drag)) h->onDrag(e);
        }
    }
    // Updated last, so events built above carry the travel since the previous sample.
    p.lastPosition = s.position;
}

} // namespace eng
