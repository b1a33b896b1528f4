#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class MeshRenderer;
}

/// Scrolls its renderer's main texture along v with game time (water, drifting cloud).
class offsetmove : public eng::Behaviour {
  public:
    float scrollSpeed = 0.3f; // texture heights per game second
    eng::Ref<eng::MeshRenderer> rend;

    void onStart() override;
    void onFrame() override;
};
