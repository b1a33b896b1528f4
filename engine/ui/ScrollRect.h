#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;
class Scrollbar;

/// A scroll view: dragging moves its content inside the viewport (sideways by default), with inertia.
class ScrollRect : public Behaviour, public PointerHandler {
  public:
    enum class Movement { Unrestricted, Clamped };

    Ref<RectTransform> content;
    /// The visible window; null uses this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = false;
    Movement movementType = Movement::Clamped;
    bool inertia = true;
    /// Share of the speed kept after one second of coasting.
    float decelerationRate = 0.135f;
    /// Follows and drives the horizontal position.
    Ref<Scrollbar> horizontalScrollbar;

    /// The player's drag of the content: start, each move, end.
    UIEvent<const PointerEvent&> onDragStart;
    UIEvent<const PointerEvent&> onDragMove;
    UIEvent<const PointerEvent&> onDragEnd;
    /// The normalized position, whenever it changes.
    UIEvent<Vec2> onValueChanged;

    /// 0 shows the content's left edge, 1 its right edge.
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float n);
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float n);
    /// Canvas units per second the content coasts at.
    Vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = Vec2(0); }
    bool dragging() const { return dragging_; }

    unsigned pointerEvents() const override { return kDragging; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onFrame() override;
    void onDisable() override;

  private:
    Rect viewRect() const;
    void clampContent();
    void moveContent(const Vec2& units);
    float normalized(int axis) const;
    void setNormalized(int axis, float n);
    void notifyIfMoved();

    bool dragging_ = false;
    Vec2 dragStartContent_{0}, dragStartPointer_{0};
    Vec2 velocity_{0};
    Vec2 lastNormalized_{-1.f};
    float lastBarValue_ = -1.f;
};

} // namespace eng
