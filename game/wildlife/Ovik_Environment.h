#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// The scene's wind, read by every rifle bullet through the sniper manager. No behaviour of its own.
class Ovik_Environment : public eng::Behaviour {
  public:
    eng::Vec3 WindSpeed{0}; // acceleration, units/s²
};
