#pragma once
#include "engine/core/Component.h"

/// On an explosion: a brief shake of the first-person view when the player is near, stronger the nearer.
class BlastShake : public eng::Behaviour {
  public:
    float reach = 18.f;   // metres: beyond this the player feels nothing
    float strength = 6.f; // recoil units at the centre
    float seconds = 0.45f;

    void onStart() override;

  private:
    eng::Routine shake();
};
