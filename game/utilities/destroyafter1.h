#pragma once
#include "engine/core/Component.h"

/// Removes its object 0.2 game seconds after it starts (short effects).
class destroyafter1 : public eng::Behaviour {
  public:
    static constexpr float kDelay = 0.2f;
    void onStart() override;
};
