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

/// The flamethrower: the general gun's handling, except that it burns while the trigger is held, draining 5
/// units of fuel a second from a fractional tank, and its flame particles do the damage: no rays, spread,
/// cases, recoil or crosshair. The fidget and the burning loop cross-fade in over a second, and nothing
/// fires or moves the pose while the bring-out or the reload plays.
class FlameThrower : public eng::Behaviour {
  public:
    static constexpr float kDrainPerSecond = 5.f;

    eng::Ref<eng::Object> player;
    eng::Vec3 normalposition{0};
    eng::Vec3 aimposition{0};
    float aimFOV = 45.f;
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    float weaponaimFOV = 20.f;
    std::shared_ptr<eng::AudioClip> fireSound;
    eng::Ref<eng::AudioSource> fireAudioSource;
    std::string reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> emptySound, readySound, reloadSound, meleeSound, throwSound;
    eng::Ref<eng::Object> muzzle; // the pilot flame
    float ammo = 40.f;            // differs: fractional counts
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
    // Differs: the flame.
    std::string fireLoopAnim;
    eng::Ref<eng::Object> fireparticles; // parent of the flame particle systems
    int particleRate = 60;               // particles per second while burning
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;

    void onstart();
    void doRetract();
    void pickAmmo(int inventoryAmmo);
    void reload();
    void ThrowGrenade();

    bool burning() const { return burning_; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    const eng::MethodTable& methods() const override;

  private:
    void burn(bool on);
    eng::Routine setreload(float waitTime);
    eng::Routine setMelee(float waittime);

    bool burning_ = false;
};
