#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <vector>

namespace eng {

class Button;
class UISystem;

/// Moves a focus between the screen's buttons with a gamepad: the d-pad or the left stick goes to the
/// nearest button in that direction, A presses the focused one. Only buttons a pointer could press right
/// now take part (visible, interactable, topmost at their centre). Off while the pointer is captured (in
/// play the pad's buttons are the game's).
class PadNavigation {
  public:
    explicit PadNavigation(UISystem& ui) : ui_(&ui) {}

    bool enabled = true;
    /// Seconds a held direction waits before it moves again.
    float repeatSeconds = 0.3f;

    /// One frame: moves the focus and presses; the UI system calls it after the pointer events.
    void process();
    Button* focused() const;

    /// The buttons that can take the focus now, with their centres in pixels.
    std::vector<std::pair<Button*, Vec2>> candidates() const;

  private:
    void setFocus(Button* b);

    UISystem* ui_;
    Ref<Button> focus_;
    Vec2 heldDirection_{0};
    double nextMove_ = 0;
};

} // namespace eng
