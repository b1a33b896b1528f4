/*
 * Clamps a group's alpha to 0..1; a NaN or infinite value is logged and changes nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <cmath>

namespace eng {

void CanvasGroup::setAlpha(float a) {
    if (!std::isfinite(a)) {
        Log::errorf("Canvas group alpha {} on '{}' refused", a, object().name());
        return;
    }
    alpha_ = math::clamp01(a);
}

} // namespace eng
