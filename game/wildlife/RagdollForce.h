#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// On ragdolls: starts every rigid body of the body moving at one velocity.
class RagdollForce : public eng::Behaviour {
  public:
    eng::Vec3 startingVelocity{0}; // set in the scene

    void onStart() override;
};
