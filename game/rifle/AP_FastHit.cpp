/*
 * Gives a shot a short treatment: the camera starts at the bullet, then turns to the target
 * instead of riding along. Time slows briefly at each detection, and TargetHited releases the
 * look-at object and sets FOVTarget from fovTemp.
 */
#include "game/rifle/AP_FastHit.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/rifle/Ovik_ActionCamera.h"
#include "game/wildlife/Ovik_BulletHiter.h"

using eng::Vec3;

void AP_FastHit::Shoot(eng::Object& bullet) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    c->FOVTarget = 20.f;
    c->SetPosition(bullet.transform().position(), false);
}

void AP_FastHit::FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    // A slow motion already started by a running action is not replaced.
    if (!c->InAction) c->Slowmotion(0.5f, 0.3f);
    Ovik_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_FastHit::TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    c->ObjectLookAt = &target.object();
    // Following is switched off before the camera is placed by the target, since this view watches
    // the animal and not the bullet.
    c->Follow = false;
    c->Slowmotion(0.2f, 0.2f);
    c->SetPositionDistance(target.transform().position(), false);
    c->ActionBullet(2.f);
    eng::Log::info(">>>" + target.object().name());
    Ovik_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_FastHit::TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    // If Detected is unset, the camera is placed by the target now, at the strike.
    if (!c->Detected) c->SetPositionDistance(target.transform().position(), false);
    c->FOVTarget = c->fovTemp;
    c->Follow = false;
    c->ObjectLookAt = nullptr;
    Ovik_ActionPreset::TargetHited(bullet, target, point);
}
