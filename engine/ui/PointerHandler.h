#pragma once
#include "engine/ui/PointerEvent.h"

namespace eng {

/// Mixed into a Behaviour that takes pointer events. The event system sends each event to the nearest
/// enabled handler at or above the hit object that asks for it.
class PointerHandler {
  public:
    enum Events : unsigned {
        kEnter = 1,
        kExit = 2,
        kDown = 4,
        kUp = 8,
        kClick = 16,
        kBeginDrag = 32,
        kDrag = 64,
        kEndDrag = 128,
        kPress = kDown | kUp | kClick,
        kDragging = kBeginDrag | kDrag | kEndDrag,
    };
    virtual ~PointerHandler() = default;
    /// Which events this handler takes (a mask of Events).
    virtual unsigned pointerEvents() const = 0;
    /// Pixels the pointer must travel from the press before a drag begins; 0 drags from the press.
    virtual float dragThreshold() const { return 10.f; }

    virtual void onPointerEnter(const PointerEvent&) {}
    virtual void onPointerExit(const PointerEvent&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

} // namespace eng
