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
class camerarotate;
class playercontroller;
class raycastfire;
class weaponselector;

/// The rocket launcher: the general gun, except that a shot launches a flying rocket instead of rays (no
/// spread, no case), the loaded rocket in the tube hides after the shot and shows again 28 % into the
/// reload, and the hit-scan component serves only the melee strike.
class RocketLauncher : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> player;
    eng::Vec3 normalposition{0};
    eng::Vec3 aimposition{0};
    float aimFOV = 45.f;
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    float weaponaimFOV = 20.f;
    std::string fireAnim;
    float fireAnimSpeed = 1.1f;
    std::shared_ptr<eng::AudioClip> fireSound;
    eng::Ref<eng::AudioSource> fireAudioSource;
    std::string reloadAnim, readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> emptySound, readySound, reloadSound, meleeSound, throwSound;
    eng::Ref<eng::Object> muzzle;
    eng::Ref<eng::Object> particlesmuzzle;
    // Differs: a rocket in place of rays, cases and the magazine.
    eng::Ref<eng::Object> Rocket; // the loaded rocket, shown while the tube holds one
    std::string projectile;       // the flying rocket's template
    eng::Ref<eng::Object> projectilepos;
    float recoil = 0.f;
    int ammo = 200;
    int currentammo = 10;
    int clipSize = 1;
    eng::Ref<eng::Camera> weaponcamera;
    eng::Ref<eng::Object> recoilCamera;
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
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<camerarotate> cameracontroller;
    eng::Ref<eng::Animation> myanimation;

    void onstart();
    void doRetract();
    void pickAmmo(int inventoryAmmo);
    void fire();
    void reload();
    void ThrowGrenade();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    const eng::MethodTable& methods() const override;

  private:
    eng::Routine setreload(float waitTime);
    eng::Routine setMelee(float waittime);
};
