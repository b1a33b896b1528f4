#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class Camera;
class Object;
} // namespace eng

/// While the scope's overlay shows in full, the cameras draw the world only inside its lens: the black
/// beyond the lens hides the rest of the screen, so drawing it is wasted. Nothing but the drawn pixels
/// changes (no camera's projection, viewport or rays).
class ScopeViewClip : public eng::Behaviour {
  public:
    /// The lens element: its rectangle on screen is what stays drawn.
    eng::Ref<eng::Object> lens;

    void onLateFrame() override;
    void onDisable() override;

  private:
    void release();
    std::vector<eng::Ref<eng::Camera>> clipped_;
};
