#pragma once
#include "game/arsenal/GenericShooter.h"

/// The six-shot revolver: the general gun, except that shots leave no case (they stay in the cylinder), the
/// cylinder shows `bulletactivator` cartridges, the reload drops the fired cases at once and loads chamber by
/// chamber, and the melee strike lands after 0.4 s. No magazine model, reload clip or reload sound.
class RevolverShooter : public GenericShooter {
  public:
    // The cylinder, loaded chamber by chamber.
    static constexpr int kChambers = 6;
    static constexpr float kMeleeWait = 0.4f;
    std::string toreloadAnim, reloadB1Anim, reloadB2Anim, reloadB3Anim, reloadB4Anim, reloadB5Anim,
        reloadB6Anim, reloadlastAnim;
    std::shared_ptr<eng::AudioClip> toreloadSound, reloadonceSound, reloadlastSound;
    eng::Ref<eng::Object> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6;
    int bulletactivator = 6; // cartridges shown in the cylinder

    void fire() override;
    void onFrame() override;

  protected:
    /// The opening clip's shares: the cases drop after the first, loading starts after the second.
    struct Opening {
        float drop, rest;
    };
    virtual Opening opening() const { return {0.55f, 0.45f}; }

    void startReload() override;
    float meleeWait() const override { return kMeleeWait; }

  private:
    void showCylinder();
    const std::string& chamberClip() const;
    eng::Routine ejectshell(float waitTime, int cases);
    eng::Routine setreload();
};
