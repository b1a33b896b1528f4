#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

namespace eng {
class CharacterController;
}

/// A plain first-person motor: walks the character controller on its object along `inputMoveDirection`
/// (world space, length up to 1) at its speeds times `boostMults`, with gravity and jumping.
class CharacterMotor : public eng::Behaviour {
  public:
    bool canControl = true;
    eng::Vec3 inputMoveDirection{0};
    bool inputJump = false;
    float boostMults = 1.f; // run multiplier, eased back to 1 by the look controller

    float maxForwardSpeed = 5.f; // m/s
    float maxSidewaysSpeed = 4.5f;
    float maxBackwardsSpeed = 4.f;
    float maxGroundAcceleration = 30.f; // m/s^2 towards the wanted speed
    float maxAirAcceleration = 8.f;
    float gravity = 20.f;
    float maxFallSpeed = 30.f;
    float jumpHeight = 1.f; // metres

    bool grounded = false;
    eng::Vec3 velocity{0};

    /// The controller this motor moves, or null.
    eng::CharacterController* controller() const { return controller_.get(); }
    /// The horizontal velocity wanted for a world move direction (before acceleration).
    eng::Vec3 desiredVelocity(const eng::Vec3& moveDirection) const;

    void onCreate() override;
    void onFrame() override;

  private:
    eng::Ref<eng::CharacterController> controller_;
    bool jumpReleased_ = true; // a held jump button jumps once
};
