#pragma once
#include "engine/core/Component.h"
#include "engine/input/InputBindings.h"

#include <optional>

/// The range's own key for running: "Fire2" runs on Shift (and the left stick's click) while the range is
/// loaded, so the right mouse button is left to aiming; the hunting scenes' binding comes back on leaving.
class RangeControls : public eng::Behaviour {
  public:
    void onEnable() override;
    void onDisable() override;

  private:
    std::optional<eng::ButtonBinding> saved_;
};
