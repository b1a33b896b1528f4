/*
 * Sends pointer clicks and clicks from code through the same check.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::click() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

} // namespace eng
