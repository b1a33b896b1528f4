#pragma once
#include "engine/core/Component.h"

#include <string>

/// A destructible crate: damage wears it down; at zero it gives way to its broken copy and shoves the
/// bodies around it.
class crate : public eng::Behaviour {
  public:
    static constexpr float kUpwards = 3.f;

    float hitpoints = 100.f;
    std::string spawnobject; // the broken crate
    float radius = 3.f;
    float power = 100.f;

    void Damage(float amount) { hitpoints -= amount; }
    bool broken() const { return broken_; }

    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    bool broken_ = false;
};
