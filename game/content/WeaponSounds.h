#pragma once
#include <memory>
#include <vector>

namespace eng {
struct AudioClip;
}

// The weapon range's sounds, synthesised once on first use: the seven guns' shots and handling, the
// grenade, the surfaces' impacts, the cases, the crates and the player's pain.
namespace game::weaponsounds {

using Clip = std::shared_ptr<eng::AudioClip>;

struct Sounds {
    Clip shotRifle, shotSniper, shotShotgun, shotRevolver, shotMg, shotPistol, coilHum;
    Clip boltWork, pump, magOut, magIn, shellIn, cylinderOpen, cylinderClose, beltRattle;
    Clip empty, ready, weaponSwitch, melee, grenadeThrow, explosion;
    Clip impactMetal, impactWood, impactDirt, impactConcrete, impactWater, impactGlass, impactFlesh,
        impactPlain;
    std::vector<Clip> shellClinks, crateKnocks, hurt;
};

/// The sounds, built on the first call.
const Sounds& sounds();

} // namespace game::weaponsounds
