#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "game/utilities/ClipFader.h"

#include <string>

namespace eng {
class Animation;
class CharacterController;
class Object;
} // namespace eng

/// The harmless predator: it roams, and once the player comes within `chaseDistance` it chases the player for
/// good and stands close by. It never attacks.
class EnemyOrg : public eng::Behaviour {
  public:
    static constexpr float kGravity = 90.f;
    static constexpr float kChaseSpeed = 2.5f;
    static constexpr float kRoamSpeed = 2.f;
    static constexpr float kFade = 0.3f;

    float GravityMult = 1.f;
    float Slip = 10.f;
    float fallvelocity = 0.f;
    eng::Vec3 moveDirection{0};
    eng::Ref<eng::Object> Myself; // whose animation player is driven; this object when not set
    float Speed = 3.f;
    eng::Vec3 targetPosition{0};
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    std::string chasePose = "Run";
    std::string shootPose = "Idle";
    int state = 0; // 0 roam-move, 1 roam-stand, 2 chase, 3 close
    eng::Ref<eng::CharacterController> characterController;
    bool Attack = false;                // chasing; latched for good
    eng::Ref<eng::Object> playerTarget; // from the scene; the object tagged "Player" when not set
    float chaseDistance = 0.f;
    float shootDistance = 0.f;
    float plyDist = 0.f;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void onStart() override;
    void onFrame() override;

  private:
    void crossFadeTo(const std::string& clip);
    void blendHeading(const eng::Vec3& wanted, float dt);

    eng::Ref<eng::Animation> animation_;
    double nextPlayerSearch_ = 0;
    bool warnedPlayer_ = false;
    ClipFader fader_;
    bool warnedValues_ = false;
};
