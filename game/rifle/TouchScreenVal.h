#pragma once
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"

#include <memory>

namespace eng {
class Texture;
}

/// Where on the screen a touch pad is anchored.
enum class TouchPosition {
    Top = 0,
    Middle = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    MiddleLeft = 5,
    MiddleRight = 6,
    BottomLeft = 7,
    BottomRight = 8
};

/// An on-screen touch pad held by the pad reader. Areas are screen pixels from the top left, y down;
/// touches arrive with y up and are flipped on the way in.
class TouchScreenVal {
  public:
    TouchPosition Position = TouchPosition::Middle;
    eng::Rect ButtonArea;                // offset from the anchor (x, y) and size (w, h)
    eng::Rect AreaTouch;                 // the pad on the screen, computed
    eng::Vec2 controllerPositionTemp{0}; // trailing point of the drag
    eng::Vec2 controllerPositionNext{0}; // the finger's last point on the pad
    std::shared_ptr<eng::Texture> ImgBG;
    std::shared_ptr<eng::Texture> ImgButton;
    bool IsPressed = false;
    eng::Vec2 buttonPosition{0};
    eng::Vec2 buttonPositionInitial{0};

    /// A pad anchored in the middle of the screen.
    TouchScreenVal();
    /// A pad with its area and anchor.
    TouchScreenVal(const eng::Rect& area, TouchPosition position);

    /// Lays the pad out on the current screen size.
    void Initial();
    /// A touch that began this frame or rests on the pad.
    bool OnTouchPress();
    /// A touch on the pad ended or was cancelled this frame.
    bool OnTouchRelease();
    /// Unit direction (y up) from where the touch began to the finger, or zero.
    eng::Vec2 OnTouchDirection(bool fixdrag);
    /// Pixels (y down) from the trailing point to the finger of the last moving touch on the pad, or zero.
    eng::Vec2 OnDragDirection(bool fixdrag);
    /// Draws the background and the knob in the GUI pass.
    void Draw();

    /// Whether a point in pad coordinates (top left, y down) lies on the pad, edges included.
    bool contains(const eng::Vec2& q) const;

  private:
    eng::Vec2 dragSum(bool fixdrag, eng::Vec2* lastDrag);
};
