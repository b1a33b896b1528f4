/*
 * Each frame blends the text's alpha a share of the way to zero, leaving red, green and blue
 * alone.
 */
#include "game/frontend/PurchaseFadeOut.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <algorithm>

void PurchaseFadeOut::onStart() {
    if (auto* t = getComponent<eng::Text>()) temp = t->color;
    started_ = true;
}

void PurchaseFadeOut::onFrame() {
    auto* t = getComponent<eng::Text>();
    if (!t || !started_) return;
    // The blend only approaches zero, so 0.3 is the point where the fade ends.
    if (t->color.w > 0.3f) {
        const float f = std::min(1.f, fadeSpeed * eng::Time::deltaTime());
        const eng::Vec4 clear(t->color.x, t->color.y, t->color.z, 0.f);
        t->color = t->color + (clear - t->color) * f;
    } else {
        t->color = temp;
        object().setActive(false);
    }
}
