#pragma once
#include "game/wildlife/Ovik_BulletHiter.h"

/// A hit handler for things that only react: an impact sound and the wound effect, no damage.
class Hit_Normal : public Ovik_BulletHiter {
  public:
    void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) override;
};
