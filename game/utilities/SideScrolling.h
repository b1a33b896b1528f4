#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class MeshRenderer;
class Object;
} // namespace eng

/// Scrolls a backdrop's main texture along v by its speed times the frame time.
class SideScrolling : public eng::Behaviour {
  public:
    float bgSpeed = 0.f; // texture heights per game second
    eng::Ref<eng::MeshRenderer> bgRend;
    eng::Ref<eng::Object> Camera; // kept for the scene; no effect

    void onFrame() override;
};
