#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// The horizontal look: turns the first-person player about the up axis.
class playerrotate : public eng::Behaviour {
  public:
    float sensitivityX = 6.f;
    float minimumX = -360.f, maximumX = 360.f;
    float rotationX = 0.f; // yaw, degrees
    float aimSens = 2.f, normalSens = 6.f;
    bool climbing = false; // face along ladderforward (a scene option)
    bool stop = false;
    float smoothFactor = 2.f;
    eng::Vec3 ladderforward{0, 0, 1};
    eng::Quat originalRotation{1, 0, 0, 0};

    void onStart() override;
    void onPhysicsStep() override;
};
