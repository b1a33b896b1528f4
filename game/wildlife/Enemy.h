#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "game/utilities/ClipFader.h"

#include <string>

namespace eng {
class Animation;
class CharacterController;
class MeshRenderer;
class Object;
class Transform;
} // namespace eng

/// A predator. It roams; once the player comes close it either charges and attacks at close range (attack
/// mode, with MoveAndShoot) or stays where it is, faces the player and attacks whenever its attack ray
/// reaches the player (lurking mode). Each attack is an instant ray from `muzzlePoint` that costs the player
/// health.
class Enemy : public eng::Behaviour {
  public:
    static constexpr float kGravity = 90.f;     // units/s², scaled by GravityMult
    static constexpr float kAttackSpeed = 2.5f; // units/s once attacking
    static constexpr float kBand = 2.f;         // charging resumes only this far beyond shootDistance
    static constexpr float kFade = 0.3f;        // cross-fade length of every clip change, s

    float GravityMult = 1.f;
    float Slip = 10.f;
    float fallvelocity = 0.f;
    eng::Vec3 moveDirection{0};
    eng::Ref<eng::Object> Myself; // whose animation player is driven; this object when not set
    float Speed = 3.f;
    eng::Ref<eng::Object> sTargetPosition; // optional fixed destination
    eng::Vec3 targetPosition{0};
    int timethink = 0; // frames until the next random target
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    std::string chasePose = "Run";
    std::string aimPose = "aimPose";
    std::string shootPose = "Idle";
    int state = 0; // 0 moving; 1 standing (roaming) or attacking (attack mode)
    float timer = 0.f;
    bool Attack = false;       // charging; latched for good
    bool MoveAndShoot = false; // may roam and charge
    bool ShootOnSight = false; // lurking; latched for good
    eng::Ref<eng::Object> playerTarget;
    float chaseDistance = 0.f;
    float shootDistance = 0.f;
    float shootOnSightDist = 0.f;
    float bulletRange = 0.f;
    float shootTime = 0.f;
    float playerDamage = 0.f;
    float plyDist = 0.f;
    eng::Ref<eng::Object> lookobj;
    eng::Ref<eng::Object> muzzlePoint;
    eng::Ref<eng::MeshRenderer> muzzleFlash;
    bool once = false;  // aim clip asked for in attack mode
    bool once1 = false; // aim clip asked for in lurking mode
    float DistanceToGround = 0.1f;
    bool isGrounded = false;
    eng::Ref<eng::CharacterController> characterController;

    /// Ground check shared by both predators: the controller's own ground contact, else a short ray down from
    /// the middle of the root's collider that ignores the predator's own colliders.
    static bool GroundCheck(eng::Transform& self, eng::CharacterController* cc, float distanceToGround);
    bool GroundCheck();

    /// Whether a ray from the attack point, `bulletRange` long, reaches an object tagged "Player" or
    /// "MainCamera". The predator's own colliders and trigger zones never block it.
    bool RayReachesPlayer() const;

    /// The predator nearest `point` that has turned on the player (charging or lurking), or null. The hunting
    /// bot shoots it first.
    static Enemy* nearestThreat(const eng::Vec3& point);

    /// Attacks made so far (for sounds and tests).
    int attackCount() const { return attacks_; }

    void onStart() override;
    void onFrame() override;

  private:
    bool findPlayer();
    void sanitize();
    void attackRoutine(bool& flag, float dt);
    void crossFadeTo(const std::string& clip);
    void faceLookObject();
    void blendHeading(const eng::Vec3& wanted, float dt);
    void moveAndFall(float speed, float dt);
    void attackMode(float d, float dt);
    void lurkingMode(float dt);
    void roam(float dt);

    eng::Ref<eng::Animation> animation_;
    double nextPlayerSearch_ = 0;
    int attacks_ = 0;
    bool warnedPlayer_ = false;
    mutable bool warnedMuzzle_ = false;
    bool warnedFlash_ = false;
    bool warnedHealth_ = false;
    ClipFader fader_;
    bool warnedValues_ = false;
};
