#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class Text;
class UIImage;
} // namespace eng

/// The health bar's share as a number ("75%") on this object's text, so the health reads without telling red
/// from dark. It follows the bar's fill every frame, after whatever hit the player in it.
class HealthPercent : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> fill;

    /// "75%" for a fill of 0.75: whole percent, rounded half up, kept in 0..100.
    static std::string format(float fillAmount);

    void onLateFrame() override;
};
