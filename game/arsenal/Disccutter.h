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
class ParticleSystem;
struct AudioClip;
} // namespace eng
class playercontroller;
class raycastfire;
class weaponselector;

/// The disc cutter: the general gun's bring-out, throw, fidget, fields of view and pose, except that it has
/// no ammunition, reload, melee, aiming or crosshair. While the trigger is held its blade spins up and a
/// 2 m ray deals damage per second, with sparks where it bites; released, the blade and motor wind down
/// and the end clip plays once. Its grenade leaves from the right.
class Disccutter : public eng::Behaviour {
  public:
    static constexpr float kSpinCutting = 600.f;

    eng::Ref<eng::Object> player;
    eng::Vec3 normalposition{0};
    float normalFOV = 65.f;
    float weaponnormalFOV = 32.f;
    eng::Ref<eng::Object> sparksparticle;
    std::string fireLoopAnim, fireEndAnim;
    eng::Ref<eng::Object> disc;
    eng::Vec3 discrotatedirection{0, 0, 1}; // degrees per second at full speed
    std::shared_ptr<eng::AudioClip> fireSound;
    eng::Ref<eng::AudioSource> fireAudioSource;
    std::string readyAnim, hideAnim, throwAnim, ambientAnim;
    float nextambient = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::shared_ptr<eng::AudioClip> readySound, throwSound;
    eng::Ref<eng::Camera> weaponcamera;
    float runXrotation = 20.f;
    float runYrotation = 0.f;
    eng::Vec3 runposition{0};
    float nextField = 65.f;
    float weaponnextfield = 32.f;
    eng::Vec3 wantedrotation{0};
    bool canfire = true;
    bool didfire = false;
    std::string grenade;
    float throwforce = 0.f;
    float throwdelay = 0.f;
    eng::Ref<eng::Object> rayfirer;
    eng::Ref<raycastfire> weaponfirer;
    eng::Ref<playercontroller> playercontrol;
    eng::Ref<weaponselector> inventory;
    eng::Ref<eng::Animation> myanimation;
    eng::Ref<eng::ParticleSystem> sparks;

    void onstart();
    void doRetract();
    void ThrowGrenade();

    float spin() const { return wantedspeed; }
    float motorPitch() const { return wantedpitch; }

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    void cut(bool on);

    float discrotatespeed = 0.f;
    float wantedspeed = 0.f;
    float wantedpitch = 0.f;
    float pitchspeed = 0.f;
};
