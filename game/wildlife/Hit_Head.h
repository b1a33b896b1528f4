#pragma once
#include "game/wildlife/Ovik_BulletHiter.h"

class DamageManager;

/// A hit handler that counts every hit as a head shot and damages on every hit.
class Hit_Head : public Ovik_BulletHiter {
  public:
    int Suffix = 2; // dead-body index: the head-shot body
    float DamageMult = 1.f;
    eng::Ref<DamageManager> damageManage; // RootObject's when not set

    void onStart() override;
    void OnHit(const eng::RaycastHit& hit, Ovik_Bullet& bullet) override;
};
