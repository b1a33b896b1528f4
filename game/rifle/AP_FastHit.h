#pragma once
#include "game/rifle/Ovik_ActionPreset.h"

/// Cuts to the target as soon as the bullet sees it, with a short dip in time.
class AP_FastHit : public Ovik_ActionPreset {
  public:
    float ZoomMulti = 1.f; // scale of the distances it places the camera at

    void Shoot(eng::Object& bullet) override;
    void FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
};
