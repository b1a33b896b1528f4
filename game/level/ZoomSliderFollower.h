#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Slider;
class Text;
} // namespace eng

/// Keeps the zoom slider on the rifle's zoom step when the step changes elsewhere (right click, the
/// wheel), without calling back into the rifle, and writes the step into an optional label.
class ZoomSliderFollower : public eng::Behaviour {
  public:
    eng::Ref<eng::Slider> slider; // on the same object when not set
    eng::Ref<eng::Text> stepText; // optional: "1/3"

    void onFrame() override;
};
