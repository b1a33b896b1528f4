#pragma once
#include "game/arsenal/GenericShooter.h"

/// The belt-fed machine gun: the general gun, except for the harder kick (2 aiming, 4 otherwise), the belt of
/// seven cartridges that empties with the last rounds, the belt's rattle while running, and a reload whose
/// clip depends on the count. No magazine model and no magazine hide.
class LMGshooter : public GenericShooter {
  public:
    std::string reloadBAnim, chainAnim; // the short reload and the belt's rattle
    std::shared_ptr<eng::AudioClip> chainSound;
    // The belt in place of the magazine model.
    eng::Ref<eng::Object> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6, bullet7;
    eng::Ref<eng::Object> nextbullet; // the cartridge that the next shot removes

    void fire() override;
    void onFrame() override;

  protected:
    bool actionGate() const override;
    float viewKick(bool aiming) const override { return aiming ? 2.f : 4.f; }
    void startReload() override;

  private:
    void rattle(bool running);
    void showBelt();
};
