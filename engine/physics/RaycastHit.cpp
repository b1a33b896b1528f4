/*
 * Gets the hit's object through its transform, null without one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"

namespace eng {

Object* RaycastHit::object() const { return transform ? &transform->object() : nullptr; }

} // namespace eng
