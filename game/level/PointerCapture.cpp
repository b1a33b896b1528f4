/*
 * Works out each frame whether the pointer should be held and hands the answer to apply, which
 * acts only on a difference. Losing the focus during play sets a flag that keeps the pointer free
 * until a left click, or a frame out of play, clears it once the focus is back.
 */
#include "game/level/PointerCapture.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/level/TextTyper.h"
#include "game/rifle/MouseLock.h"

bool PointerCapture::inPlay() const {
    if (!TextTyper::chkTrue) return false;
    for (const auto& p : panels)
        if (const eng::Object* o = p.get(); o && o->activeInHierarchy()) return false;
    return true;
}

bool PointerCapture::wantsCapture() const { return inPlay() && eng::Input::hasFocus() && !waitingForClick_; }

void PointerCapture::onFrame() {
    const bool playing = inPlay();
    if (!eng::Input::hasFocus()) {
        if (playing) waitingForClick_ = true;
    } else if (waitingForClick_ && (!playing || eng::Input::getKeyDown(eng::Key::MouseLeft))) {
        // A click into the view, or any panel in between (closing it takes the pointer back).
        waitingForClick_ = false;
    }
    apply(wantsCapture());
}

void PointerCapture::apply(bool captured) {
    // Both the game's flag and the cursor's own state must match before the call is skipped, so a
    // cursor unlocked elsewhere is locked again on the next frame.
    if (MouseLock::MouseLocked == captured && eng::Cursor::locked() == captured) return;
    MouseLock::SetMouseLocked(captured);
    eng::Log::info(captured ? "Pointer captured" : "Pointer released");
}

void PointerCapture::onDisable() { apply(false); }
void PointerCapture::onDestroy() { apply(false); }
