#pragma once
#include "engine/core/Component.h"

namespace eng {

/// A full-screen pass over what its object's camera drew. Effects on one camera run in component order,
/// each only while enabled.
class ImageEffect : public Behaviour {
  public:
    enum class Kind { LensDistortion, ColorCorrection, Material };
    virtual Kind kind() const = 0;
};

} // namespace eng
