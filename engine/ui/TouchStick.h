#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Name.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;

/// An on-screen stick: a finger pushing the knob away from the centre drives two named axes in -1..1.
class TouchStick : public Behaviour, public PointerHandler {
  public:
    Name horizontalAxis{"Horizontal"};
    Name verticalAxis{"Vertical"};
    /// The knob's travel in canvas units; 0 uses half the stick's width.
    float radius = 0.f;
    Ref<RectTransform> knob;

    /// The stick's deflection, each axis in -1..1.
    Vec2 value() const { return value_; }

    unsigned pointerEvents() const override { return kDown | kUp | kDragging; }
    float dragThreshold() const override { return 0.f; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onDisable() override;

  private:
    void follow(const Vec2& pointer);
    void release();
    int pointerId_ = -2; // the finger steering it; -2: none
    Vec2 value_{0};
};

} // namespace eng
