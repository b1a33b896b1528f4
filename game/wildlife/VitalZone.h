#pragma once
#include "engine/core/MathUtil.h"

#include <string>

namespace eng {
struct RaycastHit;
}

/// The zone a bullet struck, reading through the trunk: a hit on an animal's "body" collider whose line goes
/// on through that animal's "Heart" or "Lungs" collider counts as that organ (the nearer one); any other hit
/// keeps its collider's tag. `direction` is the bullet's line of flight.
std::string vitalZoneOf(const eng::RaycastHit& hit, const eng::Vec3& direction);
