#pragma once
#include "game/arsenal/GenericShooter.h"

/// The twin pistols: the general gun, except that shots alternate between the two pistols (each with its own
/// clip, sound, flash and case port) on one magazine count, each pistol's rays are cast one by one, the
/// crosshair stays up while aiming, and putting them away resets the fields of view. No magazine model; the
/// general gun's single-pistol fields (fireAnim, fireAudioSource, shellPos, muzzle, particlesmuzzle,
/// clipShell) go unused.
class akimboShooter : public GenericShooter {
  public:
    std::string fireAnim1, fireAnim2; // one clip, source, port and flash per pistol
    eng::Ref<eng::AudioSource> fireAudioSource1, fireAudioSource2;
    eng::Ref<eng::Object> shellPos1, shellPos2;
    eng::Ref<eng::Object> muzzle1, particlesmuzzle1, muzzle2, particlesmuzzle2;
    bool fireleft = false; // the next shot is pistol 2

    void doRetract() override;
    void fire() override;

  protected:
    bool crosshairShown() const override { return true; } // aiming keeps the crosshair
    void prepare() override;
};
