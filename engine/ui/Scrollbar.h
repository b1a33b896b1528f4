#pragma once
#include "engine/core/Handle.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

/// A bar with a draggable handle and a value in 0..1 (a scroll view's position).
class Scrollbar : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    /// The handle; its parent's rectangle is the track.
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;
    /// 0 moves freely; n > 1 snaps to n evenly spaced positions.
    int numberOfSteps = 0;

    float value() const { return value_; }
    /// Kept in 0..1; notifies when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The handle's share of the track, 0..1.
    float size() const { return size_; }
    void setSize(float s);

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kDragging; }
    float dragThreshold() const override { return 0.f; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void refresh(bool groupsAllow) override;

  private:
    void set(float v, bool notify);
    Rect track() const;
    float along(const Vec2& p, const Rect& r) const;
    void updateVisuals();
    float value_ = 0.f, size_ = 0.2f;
    float grab_ = 0.f; // where on the handle the pointer took it, 0..1 of the handle
};

} // namespace eng
