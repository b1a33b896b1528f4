#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <string>

namespace eng {
class Transform;
class CharacterController;
}
class WaypointGroup;

/// An animal's locomotion between waypoints. Other parts recognise an animal by this component on its root.
class DeerMovement : public eng::Behaviour {
public:
    float GravityMult = 1.f;
    float Slip = 10.f;
    float moveSpeed = 0.f;
    float runSpeed = 0.f;
    bool running = false;
    WaypointGroup* waypointGroup = nullptr;
    eng::Transform* currWayPoint = nullptr;
    float minDist = 0.f;
    std::string RunPose = "Run";
    std::string IdlePose1 = "Idle";
    std::string walkPose = "aimPose";
    int timethink = 0;
    int state = 0;
    eng::Vec3 moveDirection{0};
    float fallvelocity = 0.f;
    eng::CharacterController* characterController = nullptr;
    bool once = false;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;
    eng::Ref<eng::Object> CameraHolderPersonal; // the animal's cut-scene camera rig, optional
    float CameraRotateSpeed = 5.f;
};
