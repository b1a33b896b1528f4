#pragma once
#include "engine/core/Component.h"

/// A practice dummy on the range: takes "Damage" and, when its health is gone, topples over and stands up
/// again a few seconds later with full health.
class PracticeDummy : public eng::Behaviour {
  public:
    float health = 150.f;
    float maxhealth = 150.f;
    float standUpAfter = 4.f; // seconds on the ground
    int falls = 0;

    void Damage(float amount);
    bool down() const { return down_; }

    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    bool down_ = false;
    float fallen_ = 0.f; // 0..1 of the topple
    float downSince_ = 0.f;
};
