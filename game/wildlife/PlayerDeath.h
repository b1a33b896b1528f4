#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// Rolls a view over to one side while enabled: towards -90 degrees about its forward axis, closing 5 % of
/// the remaining turn each frame, and settles there.
class PlayerDeath : public eng::Behaviour {
  public:
    static constexpr float kRoll = -90.f;
    static constexpr float kShare = 0.05f;

    void onEnable() override;
    void onFrame() override;

  private:
    eng::Quat target_{1, 0, 0, 0};
};
