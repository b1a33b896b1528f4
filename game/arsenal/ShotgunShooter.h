#pragma once
#include "game/arsenal/GenericShooter.h"

/// The pump shotgun: the general gun, except that a shot is followed by the pump (not after the shot that
/// empties it), and the reload loads shell by shell (none discarded), ending with the pump when it began
/// empty. The shot clip plays at its own speed and there is no magazine model, reload clip or reload sound;
/// pellets per shot come from projectilecount.
class ShotgunShooter : public GenericShooter {
  public:
    // The pump and the shell-by-shell reload.
    std::string pumpAnim, toreloadAnim, reloadonceAnim, reloadlastAnim, reloadlastpumpAnim;
    std::shared_ptr<eng::AudioClip> pumpSound, reloadonceSound;

    void fire() override;

  protected:
    void startReload() override;

  private:
    eng::Routine setreload();
};
