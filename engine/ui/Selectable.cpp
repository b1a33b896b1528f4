/*
 * Tracks the pointers that hover over and press a control and turns them into a state whose colour
 * tints a graphic. Pointer events only update the tracking; refresh() later reads it and sets the
 * tint. state() walks the canvas groups itself, while refresh() takes their answer from its
 * caller.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace eng {

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* g = t->object().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        // Groups further up no longer count, even if they forbid interaction.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

Selectable::State Selectable::stateWith(bool groupsAllow) const {
    if (!interactable || !groupsAllow) return State::Disabled;
    // A press wins over hovering, since a pressing pointer usually hovers too.
    if (isPressed()) return State::Pressed;
    if (isHovered() || padFocused) return State::Highlighted;
    return State::Normal;
}

Selectable::State Selectable::state() const { return stateWith(isInteractable()); }

void Selectable::onPointerEnter(const PointerEvent&) { ++hovered_; }
// onDisable() zeroes the count, so an exit arriving afterwards must not take it below zero.
void Selectable::onPointerExit(const PointerEvent&) { hovered_ = std::max(0, hovered_ - 1); }

void Selectable::onPointerDown(const PointerEvent& e) {
    if (!isInteractable()) return;
    if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
        pressedBy_.push_back(e.pointerId);
}

// Not gated by isInteractable(), so a control disabled during a press still lets go of it.
void Selectable::onPointerUp(const PointerEvent& e) {
    pressedBy_.erase(std::remove(pressedBy_.begin(), pressedBy_.end(), e.pointerId), pressedBy_.end());
}

void Selectable::onDisable() {
    hovered_ = 0;
    pressedBy_.clear();
}

void Selectable::refresh(bool groupsAllow) {
    Graphic* g = targetGraphic.get();
    if (!g) g = getComponent<Graphic>();
    if (!g) return;
    const Vec4* c = &colors.normal;
    switch (stateWith(groupsAllow)) {
    case State::Normal:
        c = &colors.normal;
        break;
    case State::Highlighted:
        c = &colors.highlighted;
        break;
    case State::Pressed:
        c = &colors.pressed;
        break;
    case State::Disabled:
        c = &colors.disabled;
        break;
    }
    Vec4 tint = *c * colors.multiplier;
    tint.w = c->w; // the multiplier brightens, it doesn't make things opaque
    g->setTint(glm::clamp(tint, Vec4(0), Vec4(1)));
}

} // namespace eng
