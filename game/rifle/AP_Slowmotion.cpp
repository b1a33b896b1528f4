#include "game/rifle/AP_Slowmotion.h"

#include "engine/core/Object.h"
#include "game/rifle/Ovik_ActionCamera.h"

using eng::Vec3;

void AP_Slowmotion::Shoot(eng::Object&) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    c->ObjectLookAt = nullptr;
    c->InAction = false;
    c->Follow = false;
    c->FOVTarget = 20.f;
}

void AP_Slowmotion::FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    if (!c->InAction) {
        c->Follow = true;
        const eng::Transform& t = bullet.transform();
        c->SetPosition(t.position() + t.right() * ZoomMulti - t.forward() * 2.f * ZoomMulti, false);
        c->Slowmotion(0.1f, 1.f);
    }
    Ovik_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_Slowmotion::TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    c->ClearTarget();
    c->FOVTarget = c->fovTemp;
    Ovik_ActionPreset::TargetHited(bullet, target, point);
}
