#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

namespace eng {

class Canvas;
class Object;

/// Where a UI element sits in its parent's rectangle. The anchored position is the transform's local
/// position (x, y), so clips that animate the local position slide UI panels.
class RectTransform : public Component {
  public:
    /// A rectangle on screen and the pixels per canvas unit inside it.
    struct Placement {
        Rect rect;
        Vec2 scale{1};
    };

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    /// Size beyond the anchors' span, in canvas units (the plain size when both anchors coincide).
    Vec2 sizeDelta{100.f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);
    /// Anchors at one point of the parent, with a position and size in canvas units.
    void place(const Vec2& anchor, const Vec2& position, const Vec2& size);
    /// Fills the parent, inset by `margin` canvas units on every side.
    void stretch(float margin = 0.f);

    /// This element's rectangle on screen, in pixels with the origin at the bottom left.
    Rect screenRect() const;
    /// Pixels per canvas unit of this element's contents.
    Vec2 pixelScale() const;
    /// Pixels per unit of this element's anchored position (its parent's scale).
    Vec2 parentPixelScale() const;
    /// The rectangle's size in canvas units.
    Vec2 size() const;

    /// Lays this element out in a parent placement.
    Placement placeIn(const Placement& parent) const;
    /// The placement of any object: a root canvas fills the screen, objects without a RectTransform
    /// take their parent's rectangle.
    static Placement placementOf(const Object& o);
};

} // namespace eng
