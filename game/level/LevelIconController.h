#pragma once
#include "engine/core/Component.h"

/// On the level map: makes sure level 1 is unlocked on the very first run.
class LevelIconController : public eng::Behaviour {
  public:
    int n = 0; // unlocked levels, read at start

    void onStart() override;
};
