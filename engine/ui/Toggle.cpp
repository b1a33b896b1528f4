/*
 * Keeps the stored value and the check graphic in step, whether a click, a direct call or a
 * refresh comes in.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
    // The value is stored first, so a handler that reads isOn() sees the new one.
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->setEnabled(on);
}

void Toggle::onPointerClick(const PointerEvent&) {
    if (isInteractable()) setIsOn(!isOn_);
}

void Toggle::refresh(bool groupsAllow) {
    Selectable::refresh(groupsAllow);
    if (Graphic* g = graphic.get())
        if (g->enabled() != isOn_) g->setEnabled(isOn_);
}

} // namespace eng
