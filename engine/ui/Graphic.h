#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

namespace eng {

class Canvas;
class RectTransform;

/// What a graphic needs to draw itself this frame.
struct GraphicDraw {
    Rect rect;               // pixels, bottom-left origin
    Vec2 scale{1};           // pixels per canvas unit
    float alpha = 1.f;       // canvas groups above, multiplied
    Rect clip{0, 0, -1, -1}; // masks above; w < 0: none
    float rotationDegrees = 0;
};

/// Something a canvas draws: an image or a text. Graphics are the pointer's raycast targets.
class Graphic : public Behaviour {
  public:
    Vec4 color{1.f};
    /// Takes pointer hits (and hides what lies under it from the pointer).
    bool raycastTarget = true;

    /// A selectable's state colour, multiplied into the colour when drawn.
    const Vec4& tint() const { return tint_; }
    void setTint(const Vec4& t) { tint_ = t; }
    /// The colour drawn: colour, tint and alpha together.
    Vec4 drawColor(float alpha) const;

    RectTransform* rectTransform() const;
    /// This graphic's rectangle on screen in pixels.
    Rect screenRect() const;
    /// Adds this graphic's quads to the frame's 2D list.
    virtual void draw(const GraphicDraw& d) = 0;

  private:
    Vec4 tint_{1.f};
};

} // namespace eng
