#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

/// A value between a minimum and a maximum, set by pressing or dragging along the slider.
class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    /// Stretched from the start up to the value.
    Ref<RectTransform> fillRect;
    /// Moved to the value; the pointer maps onto its parent's rectangle.
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Changing a bound pulls the value back into range (and notifies when that changes it).
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    /// Kept in range (and rounded with whole numbers); notifies when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 between the bounds.
    float normalizedValue() const;
    void setNormalizedValue(float n);

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kDragging; }
    float dragThreshold() const override { return 0.f; }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void refresh(bool groupsAllow) override;

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void setFromPointer(const Vec2& p);
    void updateVisuals();
    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

} // namespace eng
