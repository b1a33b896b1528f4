#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "game/utilities/ClipFader.h"

#include <string>

namespace eng {
class Animation;
class Transform;
class CharacterController;
} // namespace eng
class WaypointGroup;

/// An animal's locomotion between waypoints. Other parts recognise an animal by this component on its root.
class DeerMovement : public eng::Behaviour {
  public:
    static constexpr float kGravity = 90.f;        // units/s², scaled by GravityMult
    static constexpr float kWalkSlopeLimit = 45.f; // degrees
    static constexpr float kRunSlopeLimit = 75.f;
    static constexpr float kFallBeforeRescue = 0.5f; // seconds of free fall before ground above is looked for
    static constexpr float kRescueReach = 80.f;      // metres above the feet it looks for that ground

    float GravityMult = 1.f;
    float Slip = 10.f;
    float moveSpeed = 0.f;
    float runSpeed = 0.f;
    bool running = false;
    eng::Ref<WaypointGroup> waypointGroup;
    eng::Ref<eng::Transform> currWayPoint; // null while there is nothing to walk to, or once it is destroyed
    float minDist = 0.f;
    std::string RunPose = "Run";
    std::string IdlePose1 = "Idle";
    std::string walkPose = "aimPose";
    int timethink = 0;
    int state = 0; // 0 moving towards currWayPoint, 1 idle
    eng::Vec3 moveDirection{0};
    float fallvelocity = 0.f;
    eng::Ref<eng::CharacterController> characterController;
    bool once = false;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;
    eng::Ref<eng::Object> CameraHolderPersonal; // the animal's cut-scene camera rig, optional
    float CameraRotateSpeed = 5.f;

    /// Ground check: the controller's own ground contact, else a short ray down from the collider's middle.
    bool GroundCheck();

    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onControllerHit(const eng::ControllerHit& hit) override;

  private:
    void turnCameraRig(float dt);
    void plan();
    void replan();
    void pickWaypoint();
    void headAndAnimate(float dt);
    void rescueFromUnderground();
    void crossFadeTo(const std::string& clip);
    bool standsOnGround(const eng::CharacterController& cc, const eng::Vec3& walk) const;
    eng::Ref<eng::Animation> animation_;
    bool warnedWaypoints_ = false;
    ClipFader fader_;
    bool warnedValues_ = false;
};
