/*
 * Polls TextTyper::chkTrue to hold the canvas off; onStart runs the same check so the HUD is
 * hidden before the first onFrame.
 */
#include "game/level/HudUntilPlay.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "game/level/TextTyper.h"

void HudUntilPlay::onStart() { onFrame(); }

void HudUntilPlay::onFrame() {
    if (done_) return;
    eng::Canvas* c = getComponent<eng::Canvas>();
    if (!c) return;
    if (!TextTyper::chkTrue) {
        if (c->enabled()) c->setEnabled(false);
        return;
    }
    c->setEnabled(true);
    done_ = true;
}
