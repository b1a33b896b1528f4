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

/// The six-shot grenade launcher: the revolver with grenade slugs in place of bullets. A shot launches a slug
/// from `projectilepos` straight ahead with `projectileForce` instead of casting rays (no spread), both
/// waits on the opening clip are half its length, and the melee strike lands after 0.25 s.
class GrenadierShooter : public eng::Behaviour {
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
    std::string readyAnim, hideAnim, meleeAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    // Differs: the cylinder, loaded chamber by chamber.
    static constexpr int kChambers = 6;
    static constexpr float kMeleeWait = 0.25f;
    std::string toreloadAnim, reloadB1Anim, reloadB2Anim, reloadB3Anim, reloadB4Anim, reloadB5Anim,
        reloadB6Anim, reloadlastAnim;
    std::shared_ptr<eng::AudioClip> toreloadSound, reloadonceSound, reloadlastSound;
    eng::Ref<eng::Object> bullet1, bullet2, bullet3, bullet4, bullet5, bullet6;
    int bulletactivator = 6; // cartridges shown in the cylinder
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> emptySound, readySound, meleeSound, throwSound;
    std::string shell;
    eng::Ref<eng::Object> shellPos;
    float shellejectdelay = 0.f;
    eng::Ref<eng::Object> muzzle;
    eng::Ref<eng::Object> particlesmuzzle;
    // Differs: slugs in place of rays.
    std::string projectile; // the slug's template
    eng::Ref<eng::Object> projectilepos;
    float projectileForce = 1500.f; // newtons for one step, along the slug's own +Z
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
    void showCylinder();
    const std::string& chamberClip() const;
    eng::Routine ejectshell(float waitTime, int cases);
    eng::Routine setreload();
    eng::Routine setMelee(float waittime);
    eng::Routine launchSlug();
};
