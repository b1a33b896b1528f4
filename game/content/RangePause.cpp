#include "game/content/RangePause.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/content/Content.h"

void RangePause::onStart() {
    if (eng::Object* p = panel.get()) p->setActive(false);
}

void RangePause::onFrame() {
    if (!eng::Input::backKeyDown()) return;
    if (paused_) {
        Resume();
        return;
    }
    paused_ = true;
    eng::Time::setTimeScale(0.f);
    // The look locks the cursor every physics step; with time stopped it no longer does, so free it for the
    // panel's buttons.
    eng::Cursor::setLocked(false);
    eng::Cursor::setVisible(true);
    if (eng::Object* p = panel.get()) p->setActive(true);
}

void RangePause::Resume() {
    paused_ = false;
    eng::Time::setTimeScale(1.f);
    if (eng::Object* p = panel.get()) p->setActive(false);
}

void RangePause::Home() {
    Resume();
    eng::Engine::get().loadScene(game::kMenuSceneIndex);
}
