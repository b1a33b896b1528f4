/*
 * Shows the splash until a touch, key or left click, or until `seconds` of real time have passed,
 * then loads the menu scene.
 */
#include "game/content/Splash.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "game/content/Content.h"

void Splash::onStart() { startRoutine(show(), "show"); }

void Splash::onFrame() {
    bool tapped = false;
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        tapped |= eng::Input::getTouch(i).phase == eng::TouchPhase::Began;
    if (tapped || eng::Input::anyKeyDown() || eng::Input::getKeyDown(eng::Key::MouseLeft)) leave();
}

void Splash::leave() {
    // Input and the timer can both get here, so only the first call loads the scene.
    if (left_) return;
    left_ = true;
    eng::Engine::get().loadScene(game::kMenuSceneIndex);
}

eng::Routine Splash::show() {
    co_await eng::waitRealSeconds(seconds);
    leave();
}
