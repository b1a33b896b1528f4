#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <memory>
#include <string>
#include <vector>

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

/// The knife: the general gun's bring-out, throw, fidget and pose, except that it has no ammunition, reload,
/// aiming or crosshair (it blanks the inventory's ammunition text), and "Fire1" strikes: one of its strike
/// clips at random, the melee ray 0.2 s in. Running does not stop a strike.
class knifeWeapon : public eng::Behaviour {
  public:
    static constexpr float kHitDelay = 0.2f;

    eng::Ref<eng::Object> player;
    eng::Vec3 normalposition{0};
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    std::vector<std::string> fireAnims; // alternative strikes
    std::shared_ptr<eng::AudioClip> fireSound;
    eng::Ref<eng::AudioSource> fireAudioSource;
    std::string readyAnim, hideAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> readySound, throwSound;
    float inaccuracy = 0.02f;
    float force = 500.f;
    float damage = 50.f;
    float range = 100.f;
    eng::Ref<eng::Camera> weaponcamera;
    float runXrotation = 20.f;
    float runYrotation = 0.f;
    eng::Vec3 runposition{0};
    eng::Vec3 wantedrotation{0};
    eng::Ref<eng::Object> rayfirer;
    std::string grenade;
    float throwforce = 0.f;
    float throwdelay = 0.f;
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;

    void onstart();
    void doRetract();
    void fire();
    void ThrowGrenade();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    eng::Routine firedelayed(float wait);
};
