/*
 * Turns input into the two steps of the briefing: while the text types, a press calls
 * FinishTyping, and later a key calls DeActive, provided the button is active in the hierarchy.
 * Once TextTyper::chkTrue is set, input is ignored here.
 */
#include "game/level/BriefingSkip.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/level/TextTyper.h"

namespace {
bool tapped() {
    for (int i = 0; i < eng::Input::touchCount(); ++i)
        if (eng::Input::getTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}
} // namespace

void BriefingSkip::onFrame() {
    TextTyper* t = typer.get();
    if (!t || started_ || TextTyper::chkTrue) return;
    if (t->typing()) {
        if (eng::Input::anyKeyDown() || tapped() || eng::Input::getGamepadButtonDown(eng::GamepadButton::A)) {
            t->FinishTyping();
            finishedFrame_ = eng::Time::frameCount();
            eng::Log::info("Briefing shown in full");
        }
        return;
    }
    eng::Object* start = t->button.get();
    // The frame check keeps the press that completed the text from also pressing the button under
    // the same frame count.
    if (!start || !start->activeInHierarchy() || eng::Time::frameCount() == finishedFrame_) return;
    if (eng::Input::getKeyDown(eng::Key::Return) || eng::Input::getKeyDown(eng::Key::KeypadEnter) ||
        eng::Input::getKeyDown(eng::Key::Space)) {
        started_ = true;
        t->DeActive();
    }
}
