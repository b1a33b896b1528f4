/*
 * Shows a bar's fill as a whole percentage on this object's text, and leaves the text alone while
 * either is missing.
 */
#include "game/wildlife/HealthPercent.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

std::string HealthPercent::format(float fillAmount) {
    // A NaN would pass through the clamp and has no valid int value.
    const float f = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.f, 1.f) : 0.f;
    return fmt::format("{}%", int(std::floor(f * 100.f + 0.5f)));
}

void HealthPercent::onLateFrame() {
    const eng::UIImage* bar = fill.get();
    eng::Text* t = getComponent<eng::Text>();
    if (!bar || !t) return;
    t->text = format(bar->fillAmount());
}
