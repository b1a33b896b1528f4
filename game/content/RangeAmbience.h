#pragma once
#include "engine/core/Component.h"

#include <string>

/// A spot on the range that now and then sets off a one-shot sound effect (a gust in the tower, a bird in
/// the trees): a copy of `effect` at its position every `minGap` to `maxGap` seconds.
class RangeAmbience : public eng::Behaviour {
  public:
    std::string effect;
    float minGap = 6.f, maxGap = 14.f;

    void onStart() override;

  private:
    eng::Routine loop();
};
