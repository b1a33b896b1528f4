#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Lets pointers reach the graphics of the canvas on the same object; disable it to make the canvas
/// ignore pointers while it still draws.
class GraphicRaycaster : public Behaviour {};

} // namespace eng
