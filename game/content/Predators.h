#pragma once
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Object;
class Scene;
} // namespace eng

namespace game::predators {

/// Registers each predator's template ("Leopard", "Tiger", "Lion", "Bear", "Wolf", spawned as
/// "<name>(Clone)"), its three dead bodies ("<name>_Dead0".."_Dead2", tagged "DeerRagdoll") and the attack
/// flash. Call after the animals' templates: predators reuse their blood effects and hit labels.
void registerTemplates();

/// One predator placed in a level: `distance` metres from the level's rifle spawn, `bearing` degrees off the
/// way the rifle faces (positive to the right).
struct Placement {
    int level; // 1..12
    std::string_view species;
    float distance, bearing;
};
/// Every placement, by level.
const std::vector<Placement>& placements();
/// Where a placement stands, on the ground.
eng::Vec3 placementPosition(const Placement& p);

/// Adds the predators' spawners to the level objects (`levels[i]` is level i + 1), after the animals'
/// spawners so the briefing's camera still opens on an ordinary animal. Each spawner is a DeerSpawning, so
/// the level counts its predator like any animal.
void addToLevels(eng::Scene& s, const std::vector<eng::Ref<eng::Object>>& levels);

} // namespace game::predators
