#pragma once
#include "engine/core/Component.h"
#include "engine/core/Name.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

/// A screen area where sliding a finger turns the view: it feeds the look axes like a mouse would.
class TouchLookPad : public Behaviour, public PointerHandler {
  public:
    Name horizontalAxis{"Mouse X"};
    Name verticalAxis{"Mouse Y"};
    /// Axis units per canvas unit of finger travel (a mouse gives 0.1 per pixel).
    float sensitivity = 0.1f;

    bool touching() const { return pointers_ > 0; }

    unsigned pointerEvents() const override { return kDown | kUp | kDragging; }
    float dragThreshold() const override { return 0.f; }
    void onPointerDown(const PointerEvent& e) override { ++pointers_; }
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onDisable() override { pointers_ = 0; }

  private:
    int pointers_ = 0;
};

} // namespace eng
