#pragma once
#include "engine/core/Component.h"

/// Removes its object `waitTime` seconds after it is created (impact effects, broken pieces).
class waitAndDestroy : public eng::Behaviour {
  public:
    float waitTime = 5.f;
    void onCreate() override;
};
