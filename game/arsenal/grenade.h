#pragma once
#include "engine/core/Component.h"

#include <string>

/// A thrown hand grenade: goes off when its fuse ends or when damage uses up its hitpoints.
class grenade : public eng::Behaviour {
  public:
    static constexpr float kRaise = 0.1f; // metres above the grenade where the explosion appears

    std::string explosion;
    float waitTime = 2.f; // fuse, game seconds
    float hitpoints = 50.f;

    void Damage(float amount) { hitpoints -= amount; }

    void onCreate() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    void goOff();
    eng::Routine fuse();
    bool exploded_ = false;
};
