#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Button;
}

/// Shows its object's lock (a shade with a padlock label) while the watched button can't be pressed, so
/// a locked level reads as locked on the level map.
class LockOverlay : public eng::Behaviour {
  public:
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Object> lock;

    void onLateFrame() override;
};
