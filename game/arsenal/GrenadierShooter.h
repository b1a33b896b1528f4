#pragma once
#include "game/arsenal/RevolverShooter.h"

/// The six-shot grenade launcher: the revolver with grenade slugs in place of bullets. A shot launches a slug
/// from `projectilepos` straight ahead with `projectileForce` instead of casting rays (no spread), both
/// waits on the opening clip are half its length, and the melee strike lands after 0.25 s.
class GrenadierShooter : public RevolverShooter {
  public:
    static constexpr float kMeleeWait = 0.25f;
    // Slugs in place of rays.
    std::string projectile; // the slug's template
    eng::Ref<eng::Object> projectilepos;
    float projectileForce = 1500.f; // newtons for one step, along the slug's own +Z

  protected:
    bool castsRays() const override { return false; }
    void release() override;
    Opening opening() const override { return {0.5f, 0.5f}; }
    float meleeWait() const override { return kMeleeWait; }

  private:
    eng::Routine launchSlug();
};
