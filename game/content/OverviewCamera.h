#pragma once
#include "engine/core/Component.h"

/// The view over the level's hunting ground while the briefing starts, before an animal's own camera takes
/// over. It stands behind the level's spawn point looking at the herd area, and switches itself off once
/// gameplay has begun.
class OverviewCamera : public eng::Behaviour {
  public:
    void onStart() override;
    void onFrame() override;
};
