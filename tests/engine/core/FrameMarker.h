#pragma once
// An engine-wide system that writes "#<frame>" into the probe events at the start of every frame, so
// recorded sequences show where each frame begins.
#include "Probe.h"

#include "engine/core/System.h"
#include "engine/core/Time.h"

class FrameMarker : public eng::System {
  public:
    void beginFrame() override { Probe::events().push_back(fmt::format("#{}", eng::Time::frameCount())); }
};
