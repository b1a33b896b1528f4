#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class CanvasGroup;
}

/// Keeps the canvas group on its own object as transparent as another one, so an overlay on its own canvas
/// fades with the group it belongs with.
class GroupAlphaFollower : public eng::Behaviour {
  public:
    eng::Ref<eng::CanvasGroup> source;

    void onLateFrame() override;
};
