#pragma once
#include <memory>
#include <vector>

namespace eng {
struct AudioClip;
}

// The weapon range's sounds, synthesised once on first use: the seven guns' shots and handling, the
// grenade, the special weapons, the surfaces' impacts, the cases, the crates, the player's pain, wind and
// birds.
namespace game::weaponsounds {

using Clip = std::shared_ptr<eng::AudioClip>;

struct Sounds {
    Clip shotRifle, shotSniper, shotShotgun, shotRevolver, shotMg, shotPistol, coilHum;
    Clip boltWork, pump, magOut, magIn, shellIn, cylinderOpen, cylinderClose, beltRattle;
    Clip empty, ready, weaponSwitch, melee, grenadeThrow, explosion;
    Clip impactMetal, impactWood, impactDirt, impactConcrete, impactWater, impactGlass, impactFlesh,
        impactPlain;
    // The special weapons and the range's ambience.
    Clip shotRocket, shotGrenadier, flameRoar, discMotor, knifeSlash, rocketLoad;
    std::vector<Clip> shellClinks, crateKnocks, hurt;
    std::vector<Clip> wind, birds; // random emitters: index 0 is never chosen
};

/// The sounds, built on the first call.
const Sounds& sounds();

} // namespace game::weaponsounds
