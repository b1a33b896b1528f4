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

/// The general gun of the weapon kit: fire, aim, run, melee, grenade throw, reload and idle fidgets, the
/// weapon's pose and the two fields of view, shots through its hit-scan component. The other guns repeat it
/// and change a few steps.
class GenericShooter : public eng::Behaviour {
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
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500.f;
    float damage = 50.f;
    float range = 100.f;
    std::string shell;
    eng::Ref<eng::Object> shellPos;
    float shellejectdelay = 0.f;
    eng::Ref<eng::Object> muzzle;
    eng::Ref<eng::Object> particlesmuzzle;
    eng::Ref<eng::Object> clipShell;
    float recoil = 0.f;
    int ammo = 200;
    int currentammo = 20;
    int clipSize = 20;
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
