#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <string>

namespace eng {
struct RaycastHit;
}

/// The hit-scan component of a weapon: its object's position is the muzzle and its forward axis the aim.
/// Shot rays push what they hit, send "Damage" up the struck object and leave the impact of its surface tag;
/// a short melee ray and a very short damage-over-time ray serve close combat.
class raycastfire : public eng::Behaviour {
  public:
    static constexpr float kMeleeRange = 3.f;
    static constexpr float kMeleeForce = 500.f;
    static constexpr float kMeleeDamage = 50.f;
    static constexpr float kMeleeSpread = 0.1f;
    static constexpr float kDamageOverTimeRange = 2.f;
    static constexpr float kDamagePerSecond = 50.f;

    float force = 500.f;
    float damage = 50.f;
    float range = 100.f; // metres
    uint32_t mask = eng::Physics::kDefaultRaycastLayers;
    int projectilecount = 1;
    float inaccuracy = 0.1f; // largest sideways offset per axis, as a fraction of the forward direction
    // Impact templates by surface tag.
    std::string impactblood;  // "flesh"
    std::string impactnormal; // "Untagged"
    std::string impactconcrete;
    std::string impactdirt;
    std::string impactwood;
    std::string impactwater;
    std::string impactmetal;
    std::string impactglass;
    std::string impactmelee;   // melee on anything but flesh
    std::string impactnodecal; // "nodecal": an effect without a mark
    bool damageovertimehit = false;

    /// One shot: `projectilecount` shot rays, each with its own spread.
    void fire();
    /// One shot ray.
    void firebullet();
    /// One melee ray: 3 m, fixed push and damage, always an effect.
    void fireMelee();
    /// One damage-over-time cast: 2 m along the aim, 50 damage per second; the result in damageovertimehit.
    void damageovertime();

    /// The impact template for a surface tag; null for a tag not in the table.
    const std::string* impactFor(eng::Name tag) const;

  private:
    eng::Vec3 scattered(float spread) const;
    void placeImpact(const std::string& templ, const eng::RaycastHit& hit) const;
};
