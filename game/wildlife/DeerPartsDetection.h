#pragma once
#include "engine/core/Component.h"

/// Counts touches of head, lungs and heart colliders into the level's per-zone hit counters.
class DeerPartsDetection : public eng::Behaviour {
  public:
    void onContactEnter(const eng::Collision& c) override;
};
