#include "game/rifle/AP_HitSlowPreset.h"

#include "game/rifle/Ovik_ActionCamera.h"

using eng::Vec3;

void AP_HitSlowPreset::TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    c->lookAtPosition = point;
    c->Follow = false;
    c->SlowmotionNow(0.02f, 3.f);
    c->SetPositionDistance(point, false);
    c->ActionBullet(3.f);
    c->FOVTarget = 35.f;
    Ovik_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_HitSlowPreset::TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    if (!c->Detected) c->SetPositionDistance(point, false);
    c->ActionBullet(3.f);
    c->SlowmotionNow(hitScale(), hitSeconds());
    c->Follow = false;
    c->ObjectLookAt = nullptr;
    Ovik_ActionPreset::TargetHited(bullet, target, point);
}
