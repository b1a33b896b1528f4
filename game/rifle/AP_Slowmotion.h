#pragma once
#include "game/rifle/Ovik_ActionPreset.h"

/// Slows time while the bullet closes in and trails it, without taking the view over.
class AP_Slowmotion : public Ovik_ActionPreset {
  public:
    float ZoomMulti = 1.f; // scale of the distances it places the camera at

    void Shoot(eng::Object& bullet) override;
    void FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
};
