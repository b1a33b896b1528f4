#pragma once
#include "engine/core/Component.h"

#include <string>

/// A physical projectile pushed forward every frame; kills an object named "Enemy" on contact.
class onhit : public eng::Behaviour {
  public:
    std::string DoHitMethodName = "DoHit"; // sent upwards from the projectile on a hit, receiver not required

    void onFrame() override;
    void onContactEnter(const eng::Collision& c) override;
};
