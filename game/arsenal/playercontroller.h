#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Animation;
class Animator;
class AudioSource;
class CharacterController;
class Object;
class Text;
struct AudioClip;
} // namespace eng
class BloodScreen;
class playerrotate;
class weaponselector;

/// The first-person player's body: walk, run, crouch, jump, fall and ladder climbing on the capsule mover;
/// health with regeneration, its tinted counter, pulsing heart and blood overlay; "Damage"; death into a
/// corpse. While climbing it puts the weapons away and locks switching.
class playercontroller : public eng::Behaviour {
  public:
    static constexpr float kHeadroom = 2.2f;    // metres of free space needed to stand up
    static constexpr float kLadderSnap = 0.05f; // closer than this to the ladder line: no pull
    static constexpr float kFixedDampStep = 0.8f;

    eng::Ref<eng::Object> mycamera;
    eng::Ref<eng::Object> reference;
    float jumpHeight = 2.f; // m/s upward
    float jumpinterval = 1.5f;
    float nextjump = 1.2f;
    float maxhitpoints = 100.f;
    float hitpoints = 100.f;
    float regen = 1.f; // per second
    eng::Ref<eng::Text> healthtext;
    eng::Ref<eng::Object> hearticon; // an image and an animation with the clip "heartpump"
    eng::Vec4 normalUiColor{1.f};
    eng::Vec4 damageUiColor{1.f, 0.f, 0.f, 1.f};
    eng::Vec4 UiColor{1.f};
    std::vector<std::shared_ptr<eng::AudioClip>> hurtsounds; // entry 0 is never picked
    eng::Ref<eng::Object> recoilCamera;
    float inputsmoothspeed = 1.f;
    float gravity = 20.f;
    float speed = 4.f;
    float normalspeed = 4.f;
    float runspeed = 8.f;
    float crouchspeed = 1.f;
    float crouchHeight = 1.f;
    bool crouching = false;
    float normalHeight = 2.f;
    float camerahighposition = 1.75f;
    float cameralowposition = 0.9f;
    float cameranextposition = 1.75f;
    float dampTime = 2.f;
    eng::Vec3 forward{0, 0, 1}, right{1, 0, 0};
    eng::Vec3 moveDirection{0};
    eng::Vec3 localvelocity{0};
    bool climbladder = false;
    eng::Vec3 ladderposition{0};
    eng::Vec3 climbdirection{0, 1, 0};
    float climbspeed = 2.f;
    bool canclimb = false;
    eng::Vec3 addVector{0};
    bool running = false;
    bool canrun = true, canrun2 = true;
    eng::Ref<eng::AudioSource> myAudioSource;
    eng::Vec3 targetDirection{0}, targetVelocity{0};
    float falldamage = 0.f;
    float airTime = 0.f;
    float falltreshold = 2.f;
    bool prevGrounded = false;
    std::string Deadplayer; // corpse template
    eng::Ref<eng::Object> weaponroot;
    eng::Ref<eng::Object> head;
    eng::Ref<eng::Animator> weaponanimator, headanimator;
    uint32_t mask = 0xFFFFFFFFu; // layers that keep a crouched player down
    eng::Ref<eng::CharacterController> controller;
    eng::Ref<playerrotate> rotatescript;
    eng::Ref<weaponselector> inventory;
    eng::Ref<BloodScreen> damageEffect;
    eng::Ref<eng::Animation> heartanim;
    float wantedspeed = 0.f;

    /// A hit: raises the overlay, takes the health, kicks the view and plays a pain sound.
    void Damage(float damage);
    /// Stands up or crouches, when there is room to stand.
    void crouchcheck();

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    void ladderMode(float v, float& headSpeed);
    void groundMode(float h, float v, bool grounded);
    void display();
    void setBoth(const char* param, bool value);
};
