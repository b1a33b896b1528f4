#include "engine/ui/TouchOnly.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

void TouchOnly::onEnable() {
    apply();
    // Before the UI's events, so the touch that reveals the controls also lands on them.
    if (!hook_) hook_ = InputSystem::addInputReadyHook([this] { check(); }, true);
}

void TouchOnly::onDisable() {
    if (hook_) InputSystem::removeInputReadyHook(hook_);
    hook_ = 0;
}

void TouchOnly::check() {
    if (shown || !Input::touchSeen()) return;
    shown = true;
    Log::info("Touch screen in use: on-screen controls shown");
    apply();
}

void TouchOnly::apply() {
    CanvasGroup* g = getComponent<CanvasGroup>();
    if (!g) return;
    g->setAlpha(shown ? 1.f : 0.f);
    g->blocksRaycasts = shown;
    g->interactable = shown;
}

} // namespace eng
