#pragma once

namespace eng {

/// Where text sits in its rectangle.
// clang-format off
enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

} // namespace eng
