#pragma once
#include "game/arsenal/ShooterCore.h"

/// The coil gun: the general gun's handling (bring-out, gate, throw, melee, fidgets, reload, pose, fields of
/// view), except that it fires continuously while the trigger is held, draining 5 rounds a second from a
/// fractional count, spinning its clip up and sliding its barrel back, and its beam particles do the
/// damage: no rays, spread, cases, recoil or crosshair. Its reload also locks weapon switching.
class CoilgunShooter : public ShooterCore<float> {
  public:
    static constexpr float kDrainPerSecond = 5.f;
    static constexpr float kBeamRate = 40.f; // particles per second while firing
    static constexpr float kSpinFiring = 600.f;

    std::string fireLoopAnim; // a loop in place of the shot clip
    // The spinning clip, the sliding barrel and the beam.
    eng::Ref<eng::Object> barrel;
    float barrelretractz = 0.05f;
    eng::Ref<eng::Object> clip;
    eng::Vec3 cliprotatedirection{0, 0, 1}; // degrees per second at full speed
    eng::Ref<eng::Object> coilparticles;

    CoilgunShooter() { ammo = currentammo = clipSize = 40.f; }

    float spin() const { return wantedspeed; }
    float motorPitch() const { return wantedpitch; }

    void onFrame() override;

  protected:
    void prepare() override;
    void lockForReload(bool locked) override;

  private:
    void firing(bool on);

    eng::Vec3 barrelnormalposition{0};
    eng::Vec3 barrelwantedposition{0};
    float cliprotatespeed = 0.f;
    float wantedspeed = 0.f;
    float wantedpitch = 0.f;
    float pitchspeed = 0.f;
};
