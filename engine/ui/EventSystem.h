#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/PointerEvent.h"

#include <vector>

namespace eng {

class Component;
class Object;
class PointerHandler;
class UISystem;

/// Turns the mouse and touches into UI events each frame: enter, exit, down, up, click and drags.
/// The topmost raycast target under a pointer wins (higher canvas sort order, then what draws later).
class EventSystem {
  public:
    explicit EventSystem(UISystem& ui) : ui_(&ui) {}

    /// Off: no pointer reaches the UI (presses held now are cancelled).
    bool enabled = true;
    /// Whether the mouse takes part while the pointer is locked (it sits still in the middle then).
    bool mouseWhileLocked = false;

    /// One frame of pointer events; the UI system calls it once the frame's input is read.
    void process();
    /// The object of the topmost raycast target under the pointer this frame, or null.
    Object* hitObject(int pointerId = -1) const;
    /// The pointer is over a raycast target (so the game can ignore that press).
    bool isPointerOverUI(int pointerId = -1) const { return hitObject(pointerId) != nullptr; }
    /// Drops every pointer's state, cancelling presses and drags.
    void reset();

  private:
    struct Sample {
        int id;
        Vec2 position;
        bool pressed, held, released, canceled;
    };
    struct Pointer {
        int id = 0;
        Ref<Object> hit;
        Ref<Component> hover, press, drag;
        Vec2 pressPosition{0}, lastPosition{0};
        bool active = false, dragging = false, eligibleForClick = false, seen = false;
    };
    Pointer& pointer(int id);
    void handle(const Sample& s);
    void cancel(Pointer& p, bool exitHover);
    PointerEvent event(const Pointer& p, const Vec2& position, Object* hit) const;
    static Component* handlerFor(Object* o, unsigned mask);
    static PointerHandler* handler(const Ref<Component>& c);

    UISystem* ui_;
    std::vector<Pointer> pointers_;
};

} // namespace eng
