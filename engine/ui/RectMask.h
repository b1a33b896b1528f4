#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Clips the drawing and the pointer hits of everything below to this element's rectangle.
class RectMask : public Behaviour {};

} // namespace eng
