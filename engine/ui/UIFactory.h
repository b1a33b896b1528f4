#pragma once
#include "engine/core/MathUtil.h"
#include "engine/ui/TextAlign.h"

#include <string>

namespace eng {

class Button;
class Object;
class Scene;
class ScrollRect;
class Scrollbar;
class Slider;
class Text;
class Toggle;
class UIImage;

/// Builds common UI elements with their usual parts, so scenes and tests don't wire them by hand.
/// Positions and sizes are canvas units; `anchor` is the point of the parent they hang from (0..1).
class UIFactory {
  public:
    /// A root canvas with a graphic raycaster, filling the screen.
    static Object& canvas(Scene& scene, std::string name, int sortOrder = 0);
    /// An empty element at an anchor of its parent.
    static Object& element(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
    /// An empty element filling its parent, inset by `margin`.
    static Object& stretched(Object& parent, std::string name, float margin = 0.f);
    static UIImage& image(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                          Vec4 color = Vec4(1.f));
    /// A full-size image behind everything else in the parent.
    static UIImage& panel(Object& parent, std::string name, Vec4 color);
    static Text& text(Object& parent, std::string name, std::string text, float fontSize, Vec2 anchor,
                      Vec2 position, Vec2 size, TextAlign align = TextAlign::MiddleCenter);
    /// A button with a background image and a centred label child named "Text".
    static Button& button(Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                          Vec2 size);
    /// A box with a check mark child ("Checkmark") and a label beside it.
    static Toggle& toggle(Object& parent, std::string name, std::string label, Vec2 anchor, Vec2 position,
                          Vec2 size, bool isOn = false);
    /// A horizontal slider: background, fill and a handle.
    static Slider& slider(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                          float minValue = 0.f, float maxValue = 1.f, float value = 0.f);
    /// A horizontal scrollbar: a track and a handle.
    static Scrollbar& scrollbar(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size);
    /// A sideways scroll view: a masked "Viewport" holding a "Content" element `contentWidth` wide.
    static ScrollRect& scrollView(Object& parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size,
                                  float contentWidth);
};

} // namespace eng
