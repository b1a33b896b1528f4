#pragma once
#include "game/arsenal/GenericShooter.h"

/// The bolt-action rifle: the general gun, except that each shot runs `setfire` (the shot, then the bolt and
/// the case, but no bolt after the last cartridge), the reload refills without the magazine hide unless the
/// magazine was empty, and an empty reload ends by working the bolt.
class SniperShooter : public GenericShooter {
  public:
    std::string boltAnim; // worked after each shot
    std::shared_ptr<eng::AudioClip> boltSound;

    void fire() override;

  protected:
    void startReload() override;

  private:
    eng::Routine setreload();
};
