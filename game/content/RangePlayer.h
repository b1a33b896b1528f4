#pragma once

namespace eng {
class Object;
class Scene;
} // namespace eng

// The weapon range's first-person player: the capsule body, the look, the camera pair, the seven guns in
// the holder, the inventory with its panel, the counters, the crosshair and the health display.
namespace game::range {

/// Builds the player standing at the firing line; returns the player object.
eng::Object& buildPlayer(eng::Scene& s);

} // namespace game::range
