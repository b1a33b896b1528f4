#include "game/rifle/CharacterMotor.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;

void CharacterMotor::onCreate() { controller_ = getComponent<eng::CharacterController>(); }

Vec3 CharacterMotor::desiredVelocity(const Vec3& moveDirection) const {
    if (!eng::math::isFinite(moveDirection)) return Vec3(0);
    Vec3 dir(moveDirection.x, 0, moveDirection.z);
    dir = eng::math::clampMagnitude(dir, 1.f);
    // Speeds differ forwards, sideways and backwards, so read the direction in the body's frame.
    Vec3 local = transform().inverseTransformDirection(dir);
    local.y = 0;
    local.x *= maxSidewaysSpeed;
    local.z *= local.z >= 0 ? maxForwardSpeed : maxBackwardsSpeed;
    Vec3 world = transform().transformDirection(local);
    world.y = 0;
    const float mult = std::isfinite(boostMults) ? std::max(0.f, boostMults) : 1.f;
    return world * mult;
}

void CharacterMotor::onFrame() {
    if (!controller_) controller_ = getComponent<eng::CharacterController>();
    eng::CharacterController* cc = controller_.get();
    const float dt = eng::Time::deltaTime();
    if (!cc || !(dt > 0.f)) return;

    const Vec3 wanted = canControl ? desiredVelocity(inputMoveDirection) : Vec3(0);
    Vec3 horizontal(velocity.x, 0, velocity.z);
    const float accel = grounded ? maxGroundAcceleration : maxAirAcceleration;
    horizontal = eng::math::moveTowards(horizontal, wanted, accel * dt);

    float vy = velocity.y;
    if (!inputJump) jumpReleased_ = true;
    if (grounded) {
        if (canControl && inputJump && jumpReleased_) {
            vy = std::sqrt(2.f * gravity * std::max(0.f, jumpHeight));
            jumpReleased_ = false;
        } else {
            vy = std::min(vy, -1.f); // keeps pressing on the ground so slopes down stay walked, not flown off
        }
    } else {
        vy = std::max(vy - gravity * dt, -maxFallSpeed);
    }

    const eng::CollisionFlags flags = cc->move(Vec3(horizontal.x, vy, horizontal.z) * dt);
    grounded = cc->isGrounded();
    // What the controller actually did: walls stop the wanted speed from piling up.
    const Vec3 moved = cc->velocity();
    velocity = Vec3(moved.x, vy, moved.z);
    if (eng::any(flags & eng::CollisionFlags::Above) && velocity.y > 0) velocity.y = 0;
    if (grounded && velocity.y < -1.f) velocity.y = -1.f;
}
