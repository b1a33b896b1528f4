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

/// What every gun of the kit handles the same way: bring-out and put-away, the action gate's throw, melee,
/// fidget, dry click and reload, the magazine reload itself, the two fields of view and the weapon's pose.
/// `Count` is the type of the round counts: whole rounds for the guns, fractional ones for the coil gun.
/// The guns build their frame from these steps and change the few that differ through the virtual ones.
template <class Count> class ShooterCore : public eng::Behaviour {
  public:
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
    eng::Ref<eng::Object> muzzle;
    Count ammo = 200;
    Count currentammo = 20;
    Count clipSize = 20;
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
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;

    void onstart();
    virtual void doRetract();
    void pickAmmo(int inventoryAmmo);
    void reload();
    void ThrowGrenade();

    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    const eng::MethodTable& methods() const override;

  protected:
    /// Bring-out, once the hit-scan component is known: the gun's own preparation.
    virtual void prepare() {}
    /// Bring-out when no reload resumes: the ready sound and clip, and the gun may aim and act.
    virtual void ready();
    /// A reload that may start: the magazine reload at the length of `reloadAnim`.
    virtual void startReload();
    /// What a running reload holds back: climbing (and, for some guns, more).
    virtual void lockForReload(bool locked);
    /// Seconds from the melee clip's start to the strike.
    virtual float meleeWait() const { return 0.25f; }
    /// The idle fidget starts: from the start of its clip.
    virtual void fidget();
    /// No spare rounds left to reload from.
    virtual bool outOfStock() const { return ammo <= 0; }
    /// The refill has just happened, before the inventory hears the new stock.
    virtual void refilled() {}

    /// The gate's actions besides the trigger: throw, melee, fidget, dry click and reload.
    void handActions();
    /// Both fields of view ease toward their targets.
    void easeViews();
    /// Running lowers the gun and bars actions; otherwise it goes to the aim or the hip pose.
    void holdPose(bool running);
    /// A share of the reload (half unless told), the refill (what was left is dropped), the rest.
    eng::Routine setreload(float waitTime, float before = 0.5f, float after = 0.5f);

  private:
    eng::Routine setMelee(float waittime);
};

extern template class ShooterCore<int>;
extern template class ShooterCore<float>;
