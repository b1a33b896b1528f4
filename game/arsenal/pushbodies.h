#pragma once
#include "engine/core/Component.h"

/// Next to the first-person player's capsule: walking into a loose body pushes it along.
class pushbodies : public eng::Behaviour {
  public:
    float pushPower = 2.f; // m/s per unit of the move direction

    void onControllerHit(const eng::ControllerHit& hit) override;
};
