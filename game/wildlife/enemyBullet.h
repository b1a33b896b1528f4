#pragma once
#include "engine/core/Component.h"

/// A short-lived projectile: it removes itself 1.5 s after it starts, or at once when it touches an object
/// tagged "Finish" (logging "Hit").
class enemyBullet : public eng::Behaviour {
  public:
    static constexpr float kLifetime = 1.5f;

    void onStart() override;
    void onContactEnter(const eng::Collision& collision) override;
};
