#pragma once
#include "engine/core/MathUtil.h"

namespace eng {

/// The tints a selectable gives its target graphic in each state.
struct ColorBlock {
    Vec4 normal{1.f};
    Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.f};
    Vec4 pressed{0.78f, 0.78f, 0.78f, 1.f};
    Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.f;
};

} // namespace eng
