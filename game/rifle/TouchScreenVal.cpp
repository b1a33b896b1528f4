/*
 * Turns raw touches into presses, releases and drags on a rectangular pad, and draws that pad with
 * a knob. Initial computes the pad's rectangle, which the touch tests then use, and Draw
 * recomputes it on each call. The readers go through the current touches, flip them to y down and
 * leave the knob's position and pressed state behind for Draw. Both drag readers share one routine
 * and one trailing point, so each call can affect the next.
 */
#include "game/rifle/TouchScreenVal.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Gui.h"

#include <glm/geometric.hpp>

using eng::Input;
using eng::TouchPhase;
using eng::Vec2;

TouchScreenVal::TouchScreenVal() { Initial(); }

TouchScreenVal::TouchScreenVal(const eng::Rect& area, TouchPosition position)
    : Position(position), ButtonArea(area) {
    Initial();
}

// Changes to ButtonArea or Position reach the hit tests only once this has run. The knob's current
// position isn't touched here; the readers reset it to the new centre.
void TouchScreenVal::Initial() {
    const int W = eng::Screen::width(), H = eng::Screen::height();
    const float x = ButtonArea.x, y = ButtonArea.y, w = ButtonArea.w, h = ButtonArea.h;
    // Integer halves of the screen, exact halves of the pad.
    const float centreX = x + float(W / 2) - w / 2.f, middleY = y + float(H / 2) - h / 2.f;
    // The offset is added for right and bottom anchors too, so a negative one moves the pad
    // inwards: x -20 and w 100 on a 1920-wide screen give left 1800.
    const float rightX = x + float(W) - w, bottomY = y + float(H) - h;
    float left = x, top = y;
    switch (Position) {
    case TouchPosition::Top:
        left = centreX;
        top = y;
        break;
    case TouchPosition::Middle:
        left = centreX;
        top = middleY;
        break;
    case TouchPosition::Bottom:
        left = centreX;
        top = bottomY;
        break;
    case TouchPosition::TopLeft:
        left = x;
        top = y;
        break;
    case TouchPosition::TopRight:
        left = rightX;
        top = y;
        break;
    case TouchPosition::MiddleLeft:
        left = x;
        top = middleY;
        break;
    case TouchPosition::MiddleRight:
        left = rightX;
        top = middleY;
        break;
    case TouchPosition::BottomLeft:
        left = x;
        top = bottomY;
        break;
    case TouchPosition::BottomRight:
        left = rightX;
        top = bottomY;
        break;
    }
    AreaTouch = {left, top, w, h};
    buttonPositionInitial = {left + w / 2.f, top + h / 2.f};
}

bool TouchScreenVal::contains(const Vec2& q) const { return AreaTouch.contains(q); }

namespace {
Vec2 padPoint(const eng::Touch& t) { return {t.position.x, float(eng::Screen::height()) - t.position.y}; }
bool endedPhase(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// Pads think top-down; the GUI pass draws bottom-up.
eng::Rect guiRect(float left, float top, float w, float h) {
    // The result's y is the pad's lower edge: top 100 and height 200 on a 1080-high screen give
    // 780.
    return {left, float(eng::Screen::height()) - top - h, w, h};
}
} // namespace

bool TouchScreenVal::OnTouchPress() {
    buttonPosition = buttonPositionInitial;
    bool pressed = false;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = Input::getTouch(i);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Stationary) {
            if (contains(padPoint(t))) {
                pressed = true;
                IsPressed = true;
            }
        } else {
            IsPressed = false;
        }
    }
    return pressed;
}

bool TouchScreenVal::OnTouchRelease() {
    buttonPosition = buttonPositionInitial;
    bool released = false;
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = Input::getTouch(i);
        if (endedPhase(t.phase)) {
            if (contains(padPoint(t))) released = true;
        } else {
            IsPressed = false;
        }
    }
    return released;
}

// Sums the offsets of the touches on the pad, with y turned up. lastDrag is written only for a
// touch past its Began phase, so the caller must initialise it.
Vec2 TouchScreenVal::dragSum(bool fixdrag, Vec2* lastDrag) {
    buttonPosition = buttonPositionInitial;
    Vec2 sum{0};
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        const eng::Touch t = Input::getTouch(i);
        const Vec2 q = padPoint(t);
        if (!contains(q)) continue;
        if (t.phase == TouchPhase::Began) {
            controllerPositionTemp = q;
            controllerPositionNext = q;
        } else {
            controllerPositionNext = q;
            if (lastDrag) *lastDrag = q - controllerPositionTemp; // before the trailing point moves
            sum += Vec2(q.x - controllerPositionTemp.x, -(q.y - controllerPositionTemp.y));
            // Halves the gap on each call, not per second: a finger resting 40 pixels away yields
            // 40, then 20, then 10. Without fixdrag the trailing point stays put and the offset
            // holds.
            if (fixdrag) controllerPositionTemp += (q - controllerPositionTemp) * 0.5f;
        }
        IsPressed = true;
        buttonPosition = q;
    }
    return sum;
}

Vec2 TouchScreenVal::OnTouchDirection(bool fixdrag) {
    const Vec2 sum = dragSum(fixdrag, nullptr);
    const float len = glm::length(sum);
    // The threshold avoids dividing by zero when nothing moved; a sum of (30, 40) becomes (0.6,
    // 0.8).
    return len > 0.00001f ? sum / len : Vec2(0);
}

Vec2 TouchScreenVal::OnDragDirection(bool fixdrag) {
    Vec2 drag{0};
    dragSum(fixdrag, &drag);
    return drag;
}

void TouchScreenVal::Draw() {
    const int n = Input::touchCount();
    for (int i = 0; i < n; ++i)
        if (endedPhase(Input::getTouch(i).phase)) IsPressed = false;
    Initial(); // follows changes of the screen size
    if (ImgBG) eng::Gui::drawTexture(guiRect(AreaTouch.x, AreaTouch.y, AreaTouch.w, AreaTouch.h), ImgBG);
    if (ImgButton) {
        // On a pad 200 wide the knob is 100 across at rest and 150 while pressed.
        const float side = AreaTouch.w * (IsPressed ? 0.75f : 0.5f);
        eng::Gui::drawTexture(
            guiRect(buttonPosition.x - side / 2.f, buttonPosition.y - side / 2.f, side, side), ImgButton);
    }
}
