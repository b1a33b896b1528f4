#pragma once
#include "engine/core/Component.h"

/// The fallen player on the range: after a few seconds the range starts over with a fresh player.
class RangeCorpse : public eng::Behaviour {
  public:
    float respawnAfter = 3.f;
    void onStart() override;

  private:
    eng::Routine respawn();
};
