#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <memory>
#include <string>

namespace eng {
class Animation;
class AudioSource;
class Camera;
class Object;
struct AudioClip;
} // namespace eng
class playercontroller;
class raycastfire;
class weaponselector;

/// The coil gun: the general gun's handling (bring-out, gate, throw, melee, fidgets, reload, pose, fields of
/// view), except that it fires continuously while the trigger is held, draining 5 rounds a second from a
/// fractional count, spinning its clip up and sliding its barrel back, and its beam particles do the
/// damage: no rays, spread, cases, recoil or crosshair. Its reload also locks weapon switching.
class CoilgunShooter : public eng::Behaviour {
  public:
    static constexpr float kDrainPerSecond = 5.f;
    static constexpr float kBeamRate = 40.f; // particles per second while firing
    static constexpr float kSpinFiring = 600.f;

    eng::Ref<eng::Object> player;
    eng::Vec3 normalposition{0};
    eng::Vec3 aimposition{0};
    float aimFOV = 45.f;
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    float weaponaimFOV = 20.f;
    std::string fireLoopAnim; // differs: a loop in place of the shot clip
    std::shared_ptr<eng::AudioClip> fireSound;
    eng::Ref<eng::AudioSource> fireAudioSource;
    std::string reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> emptySound, readySound, reloadSound, meleeSound, throwSound;
    eng::Ref<eng::Object> muzzle;
    float ammo = 40.f; // differs: fractional counts
    float currentammo = 40.f;
    float clipSize = 40.f;
    eng::Ref<eng::Camera> weaponcamera;
    float runXrotation = 20.f;
    float runYrotation = 0.f;
    eng::Vec3 runposition{0};
    float nextField = 65.f;
    float weaponnextfield = 32.f;
    eng::Vec3 wantedrotation{0};
    bool canaim = true;
    bool canfire = true;
    bool canreload = true;
    bool isreloading = false;
    bool isaiming = false;
    eng::Ref<eng::Object> rayfirer;
    std::string grenade;
    float throwforce = 0.f;
    float throwdelay = 0.f;
    // Differs: the spinning clip, the sliding barrel and the beam.
    eng::Ref<eng::Object> barrel;
    float barrelretractz = 0.05f;
    eng::Ref<eng::Object> clip;
    eng::Vec3 cliprotatedirection{0, 0, 1}; // degrees per second at full speed
    eng::Ref<eng::Object> coilparticles;
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;

    void onstart();
    void doRetract();
    void pickAmmo(int inventoryAmmo);
    void reload();
    void ThrowGrenade();

    float spin() const { return wantedspeed; }
    float motorPitch() const { return wantedpitch; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    const eng::MethodTable& methods() const override;

  private:
    void firing(bool on);
    eng::Routine setreload(float waitTime);
    eng::Routine setMelee(float waittime);

    eng::Vec3 barrelnormalposition{0};
    eng::Vec3 barrelwantedposition{0};
    float cliprotatespeed = 0.f;
    float wantedspeed = 0.f;
    float wantedpitch = 0.f;
    float pitchspeed = 0.f;
};
