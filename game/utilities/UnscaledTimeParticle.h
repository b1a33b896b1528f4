#pragma once
#include "engine/core/Component.h"

/// Keeps its particle system (and those below it) moving in real time while time is slowed or stopped.
class UnscaledTimeParticle : public eng::Behaviour {
  public:
    void onFrame() override;

  private:
    bool driving_ = false; // the system is being stepped by hand and must be let go at normal speed
};
