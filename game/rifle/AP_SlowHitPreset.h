#pragma once
#include "game/rifle/AP_HitSlowPreset.h"

/// As AP_HitSlowPreset, with a slower and longer strike.
class AP_SlowHitPreset : public AP_HitSlowPreset {
  protected:
    float hitScale() const override { return 0.01f; }
    float hitSeconds() const override { return 3.f; }
};
