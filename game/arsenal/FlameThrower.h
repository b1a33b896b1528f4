#pragma once
#include "game/arsenal/ShooterCore.h"

/// The flamethrower: the general gun's handling, except that it burns while the trigger is held, draining 5
/// units of fuel a second from a fractional tank, and its flame particles do the damage: no rays, spread,
/// cases, recoil or crosshair. The fidget and the burning loop cross-fade in over a second, and nothing
/// fires or moves the pose while the bring-out or the reload plays.
class FlameThrower : public ShooterCore<float> {
  public:
    static constexpr float kDrainPerSecond = 5.f;

    // The flame; `muzzle` is the pilot flame.
    std::string fireLoopAnim;
    eng::Ref<eng::Object> fireparticles; // parent of the flame particle systems
    int particleRate = 60;               // particles per second while burning

    FlameThrower() { ammo = currentammo = clipSize = 40.f; }

    bool burning() const { return burning_; }

    void onFrame() override;
    void onDisable() override;

  protected:
    void startReload() override;
    void fidget() override;
    /// The stock counts in whole units, as the inventory shows it.
    bool outOfStock() const override { return eng::math::roundToIntHalfEven(ammo) <= 0; }

  private:
    void burn(bool on);

    bool burning_ = false;
};
