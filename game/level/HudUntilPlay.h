#pragma once
#include "engine/core/Component.h"

/// Keeps the in-play HUD's canvas (on the same object) off behind the briefing and switches it on once when
/// the hunt begins; from then on it leaves the canvas to the rest of the level.
class HudUntilPlay : public eng::Behaviour {
  public:
    void onStart() override;
    void onFrame() override;

  private:
    bool done_ = false;
};
