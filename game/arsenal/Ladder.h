#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

namespace eng {
class Object;
}

/// A ladder's trigger zone: while the player is inside it tells the player controller to climb, along which
/// axis, and the point on the ladder at the player's height.
class Ladder : public eng::Behaviour {
  public:
    eng::Vec3 direction{0, 1, 0};
    eng::Ref<eng::Object> ladderTop, ladderBottom;
    eng::Vec3 wantedLadderposition{0};
    float ControllerY = 0.f;
    float lengthDiagonal = 0.f;
    eng::Vec3 delta{0};
    float lengthB = 0.f;
    float wantedZ = 0.f, wantedX = 0.f;

    void onStart() override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};
