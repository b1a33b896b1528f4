#pragma once
#include "game/rifle/Ovik_ActionPreset.h"

/// Rides beside the bullet from the shot to the target, then holds still for the strike in slow motion.
class AP_BulletFollowPreset : public Ovik_ActionPreset {
  public:
    float ZoomMulti = 1.f; // scale of the distances it places the camera at
    bool detected = false; // its FirstDetected took the view over

    void Shoot(eng::Object& bullet) override;
    void FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
};
