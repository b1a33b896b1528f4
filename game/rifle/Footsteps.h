#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

class HeadController;
namespace eng {
class CharacterController;
}

/// Plays a footstep through the HeadController every `stepDistance` metres the player walks on the ground.
class Footsteps : public eng::Behaviour {
  public:
    float stepDistance = 2.f;     // metres; the input reader sets 2.0 walking, 2.5 running
    float teleportDistance = 5.f; // a jump longer than this in one frame is a placement, not a walk
    eng::Ref<HeadController> head;
    float walked = 0.f; // metres since the last step

    /// Adds a stretch walked on the ground; returns whether a step falls due (and plays it).
    bool addDistance(float metres);

    void onStart() override;
    void onFrame() override;

  private:
    eng::Ref<eng::CharacterController> controller_;
    eng::Vec3 last_{0};
};
