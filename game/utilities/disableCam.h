#pragma once
#include "engine/core/Component.h"

/// Rests its camera during slow motion (time scale strictly between 0 and 1); paused or at normal speed
/// the camera is on.
class disableCam : public eng::Behaviour {
  public:
    void onFrame() override;
};
