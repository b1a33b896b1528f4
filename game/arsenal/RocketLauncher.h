#pragma once
#include "game/arsenal/GenericShooter.h"

/// The rocket launcher: the general gun, except that a shot launches a flying rocket instead of rays (no
/// spread, no case), the loaded rocket in the tube hides after the shot and shows again 28 % into the
/// reload, and the hit-scan component serves only the melee strike.
class RocketLauncher : public GenericShooter {
  public:
    // A rocket in place of rays, cases and the magazine.
    eng::Ref<eng::Object> Rocket; // the loaded rocket, shown while the tube holds one
    std::string projectile;       // the flying rocket's template
    eng::Ref<eng::Object> projectilepos;

    RocketLauncher() {
        currentammo = 10;
        clipSize = 1;
    }

    void fire() override;

  protected:
    bool castsRays() const override { return false; }
    void ready() override;
    void startReload() override;
    void refilled() override;
};
