/*
 * Copies the alpha late each frame, only when it differs and both groups exist.
 */
#include "game/content/GroupAlphaFollower.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

void GroupAlphaFollower::onLateFrame() {
    auto* from = source.get();
    auto* to = getComponent<eng::CanvasGroup>();
    if (from && to && to->alpha() != from->alpha()) to->setAlpha(from->alpha());
}
