#pragma once
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class GraphicRaycaster;
class Object;
class Scene;
class Slider;
class Text;
class UIImage;
}

namespace game::hud {

/// The gameplay screen's UI pieces that components are wired to.
struct Hud {
    eng::Ref<eng::Object> notificationCanvas; // the briefing
    eng::Ref<eng::Object> instructions;       // the briefing panel, animator bools "panelDown" / "panelUp"
    eng::Ref<eng::Text> briefingText;         // empty at start: the objective is typed into it
    eng::Ref<eng::Object> briefingButton;     // hidden until the objective is typed
    eng::Ref<eng::GraphicRaycaster> briefingRaycaster;

    eng::Ref<eng::Object> gameplayCanvas;
    eng::Ref<eng::CanvasGroup> gameplayGroup;
    eng::Ref<eng::Object> dimg;         // the in-play overlay, off during the briefing
    eng::Ref<eng::Text> remainingDeers; // disabled until the level is activated
    eng::Ref<eng::Object> countdown;    // inactive until gameplay begins; carries Timer
    eng::Ref<eng::Animator> clockAnim;  // off until less than 10 s remain
    eng::Ref<eng::Slider> zoomSlider;
    eng::Ref<eng::Object> pauseButton;
    eng::Ref<eng::UIImage> crosshair;
    eng::Ref<eng::Button> infraredButton;

    eng::Ref<eng::Object> fade; // full-screen image with SceneFadeInOut
};

/// Builds the briefing, the in-play HUD and the fade. Buttons are wired by the caller.
Hud build(eng::Scene& s);

/// A scope overlay (reticle, dark rim and surround), hidden, under the touch controls and the HUD, fading
/// with the in-play canvas group.
eng::Object& buildScopeOverlay(eng::Scene& s, int rifle, eng::Object& playCanvas);

} // namespace game::hud
