#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Light;
}

/// Flickers its light between two intensities along smooth noise, each lantern on its own stretch of it.
class Lightflicker : public eng::Behaviour {
  public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    eng::Ref<eng::Light> mylight;
    float randomintensity = 0.f; // where on the noise this light reads, drawn at start

    void onStart() override;
    void onFrame() override;
};
