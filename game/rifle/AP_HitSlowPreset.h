#pragma once
#include "game/rifle/AP_FastHit.h"

/// Frames the point the bullet will strike and nearly stops time until the strike, then lets it crawl.
class AP_HitSlowPreset : public AP_FastHit {
  public:
    void TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;

  protected:
    /// The strike's slow motion: time scale and real seconds.
    virtual float hitScale() const { return 0.03f; }
    virtual float hitSeconds() const { return 2.f; }
};
