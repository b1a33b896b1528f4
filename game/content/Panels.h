#pragma once
#include "engine/core/Handle.h"

namespace eng {
class Button;
class Object;
class Scene;
class Text;
} // namespace eng
class NewWeaponUnlocked;
class ControlsSettingsPanel;

namespace game::hud {

/// The pause, game-over and level-complete panels, the instructions panel and the rifle-2 notice, each
/// hidden, with the buttons the outcome screen is wired to.
struct Panels {
    eng::Ref<eng::Object> canvas;
    eng::Ref<eng::Object> pause, gameOver, levelComplete, instructions;
    eng::Ref<eng::Text> pauseText, gameOverText, completeText;
    eng::Ref<eng::Text> gameOverReason;               // "Time is up" / "You were killed"
    eng::Ref<eng::Text> completeReward, completeHits; // coins paid and zone hits on the level-complete panel
    eng::Ref<eng::Button> resume, pauseReplay, pauseHome;
    eng::Ref<eng::Button> overReplay, overHome;
    eng::Ref<eng::Button> completeNext, completeReplay, completeHome;
    eng::Ref<eng::Button> instructionsClose;
    eng::Ref<NewWeaponUnlocked> notice;
    eng::Ref<eng::Button> noticeOk;
    eng::Ref<eng::Button> pauseControls; // opens the controls settings over the pause panel
    eng::Ref<ControlsSettingsPanel> controls;
};

Panels buildPanels(eng::Scene& s);

/// The three scoring pop-ups on the in-play canvas: child 0 the picture, child 1 the zone's name, child 2
/// the points. Hidden; the body and leg pop-ups carry an animator with the state "PointsAnim".
struct Popups {
    eng::Ref<eng::Object> head, body, leg;
};
Popups buildPopups(eng::Scene& s, eng::Object& canvas);

} // namespace game::hud
