#pragma once
#include "engine/core/Component.h"

/// On a range target: counts the "Damage" it takes into the range report.
class RangeTally : public eng::Behaviour {
  public:
    void Damage(float amount);
    const eng::MethodTable& methods() const override;
};
