#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// Turns its object about its own axes by a fixed angle every frame (windmill sails, fans).
class Ovik_rotation : public eng::Behaviour {
  public:
    eng::Vec3 Speed{0}; // Euler degrees per frame, not per second

    void onFrame() override;
};
