#pragma once
#include "engine/core/Component.h"

#include <string>

/// An explosive prop (a barrel): damage wears it down; at zero it leaves its wreck, sets off its explosion
/// and shoves the bodies around it, as a crate does.
class explosive : public eng::Behaviour {
  public:
    static constexpr float kUpwards = 3.f;

    float hitpoints = 100.f;
    std::string spawnobject; // the wreck
    std::string explosion;
    float radius = 3.f;
    float power = 100.f;

    void Damage(float amount) { hitpoints -= amount; }
    bool spent() const { return spent_; }

    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    bool spent_ = false;
};
