#pragma once
#include "engine/core/MathUtil.h"

#include <array>

// The seven guns of the weapon range, one row each: where it sits in the inventory grid, how it handles and
// how long its clips run. Models, clips and sounds are built from these rows.
namespace game::weapons {

enum class Kind { Pistols, Revolver, Rifle, Shotgun, Sniper, Lmg, Coil };

struct Gun {
    Kind kind;
    const char* name;
    int column, row; // grid cell: column 0 is key 1
    float damage, force, range;
    int pellets;
    float spreadNormal, spreadAim;
    int magazine, spare;          // rounds loaded and carried
    float fireSeconds, fireSpeed; // shot clip length and playback rate: the rate of fire
    float cycleSeconds;           // bolt or pump, 0 when none
    float reloadSeconds;
    float shellDelay;
    eng::Vec3 normal, aim, run; // poses in front of the weapon camera
};

inline constexpr int kGunCount = 7;
inline const std::array<Gun, kGunCount> kGuns = {{
    {Kind::Pistols,
     "Twin pistols",
     0,
     0,
     20,
     200,
     60,
     1,
     0.05f,
     0.02f,
     30,
     150,
     0.2f,
     1.1f,
     0,
     1.5f,
     0,
     {0, -0.13f, 0.65f},
     {0, -0.1f, 0.60f},
     {0, -0.2f, 0.55f}},
    {Kind::Revolver,
     "Revolver",
     0,
     1,
     60,
     600,
     80,
     1,
     0.05f,
     0.015f,
     6,
     36,
     0.45f,
     1.1f,
     0,
     0,
     0.1f,
     {0.1f, -0.12f, 0.60f},
     {0, -0.085f, 0.55f},
     {0.08f, -0.2f, 0.50f}},
    {Kind::Rifle,
     "Assault rifle",
     1,
     0,
     25,
     300,
     120,
     1,
     0.07f,
     0.02f,
     30,
     210,
     0.11f,
     1.1f,
     0,
     1.8f,
     0,
     {0.11f, -0.12f, 0.47f},
     {0, -0.085f, 0.41f},
     {0.07f, -0.2f, 0.41f}},
    {Kind::Shotgun,
     "Pump shotgun",
     2,
     0,
     15,
     250,
     40,
     8,
     0.12f,
     0.08f,
     6,
     36,
     0.3f,
     1.1f,
     0.55f,
     0,
     0,
     {0.11f, -0.12f, 0.47f},
     {0, -0.09f, 0.41f},
     {0.07f, -0.2f, 0.41f}},
    {Kind::Sniper,
     "Bolt rifle",
     3,
     0,
     120,
     1500,
     300,
     1,
     0.04f,
     0.f,
     5,
     30,
     0.35f,
     1.1f,
     0.9f,
     2.f,
     0.3f,
     {0.11f, -0.12f, 0.45f},
     {0, -0.075f, 0.35f},
     {0.07f, -0.2f, 0.41f}},
    {Kind::Lmg,
     "Machine gun",
     4,
     0,
     22,
     300,
     150,
     1,
     0.09f,
     0.04f,
     100,
     300,
     0.095f,
     1.1f,
     0,
     2.6f,
     0,
     {0.12f, -0.13f, 0.47f},
     {0, -0.09f, 0.41f},
     {0.07f, -0.21f, 0.41f}},
    {Kind::Coil,
     "Coil gun",
     5,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     40,
     120,
     0,
     1,
     0,
     2.f,
     0,
     {0.12f, -0.13f, 0.49f},
     {0, -0.09f, 0.43f},
     {0.07f, -0.21f, 0.43f}},
}};

inline constexpr float kCoilParticleDamage = 6.f; // per beam particle that lands
inline constexpr float kThrowForce =
    600.f; // newtons for one step on the 1 kg grenade: 12 m/s ahead, 3 m/s up
inline constexpr float kThrowDelay = 0.35f;

} // namespace game::weapons
