#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
class Transform;
} // namespace eng

/// Smoothing follower for camera objects: eases its position towards a target every physics step.
class CameraFollow : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> target;
    float followLerpFactor = 5.f; // per second
    eng::Transform* thisTransform = nullptr;

    void onStart() override;
    void onPhysicsStep() override;
};
