/*
 * Spreads a UI press over two calls: tap sets the finger down at the rectangle's centre, and the
 * next busy call lifts it, so callers need to ask busy each frame before tapping again.
 */
#include "game/bot/ScreenTapper.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"

bool ScreenTapper::busy() {
    if (!down_) return false;
    eng::ScriptedInput::touchLift(finger_);
    // The lifting call still returns true, so a new tap waits for the call after it.
    down_ = false;
    return true;
}

bool ScreenTapper::tap(const eng::Object& o) {
    auto* rect = o.getComponent<eng::RectTransform>();
    if (!rect) return false;
    const eng::Rect r = rect->screenRect();
    eng::ScriptedInput::touchDown(finger_, eng::Vec2(r.x + r.w * 0.5f, r.y + r.h * 0.5f));
    down_ = true;
    return true;
}

eng::Object* ScreenTapper::findActive(const eng::Scene& s, std::string_view name) {
    for (auto& o : s.objects())
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}
