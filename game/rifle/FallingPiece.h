#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// A small piece let go in flight (a sabot petal): it keeps the speed it was given, falls under gravity and
/// tumbles, all on game time so it crawls in slow motion, and removes itself after `lifeSeconds`.
class FallingPiece : public eng::Behaviour {
  public:
    eng::Vec3 velocity{0};   // metres per second
    eng::Vec3 spin{0};       // degrees per second about its own axes
    float lifeSeconds = 3.f; // game seconds

    void onStart() override;
    void onFrame() override;
};
