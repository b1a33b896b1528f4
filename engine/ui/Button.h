#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

/// A push button: its click handlers run when a press is released over it while it is interactable.
class Button : public Selectable {
  public:
    UIEvent<> onClick;

    void onPointerClick(const PointerEvent& e) override;
    /// Clicks it from code, as the pointer would (nothing when not interactable).
    void click();
};

} // namespace eng
