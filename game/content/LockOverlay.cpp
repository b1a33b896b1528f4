/*
 * Each late frame mirrors the button's interactable flag, inverted, onto the lock, switching only
 * on change.
 */
#include "game/content/LockOverlay.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

void LockOverlay::onLateFrame() {
    eng::Object* l = lock.get();
    eng::Button* b = button.get();
    if (!l || !b) return;
    const bool locked = !b->interactable;
    if (l->activeSelf() != locked) l->setActive(locked);
}
