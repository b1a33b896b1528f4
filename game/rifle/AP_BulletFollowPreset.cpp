/*
 * Directs the action camera through a shot that it follows from beside the bullet. Shoot resets
 * the view, the two detection callbacks move the camera next to the bullet and slow time, and
 * TargetHited stops following. The detected flag carries over from FirstDetected to TargetHited
 * and decides where the strike is watched from. The three later callbacks finish by calling the
 * base preset, unless there is no camera.
 */
#include "game/rifle/AP_BulletFollowPreset.h"

#include "engine/core/Object.h"
#include "game/rifle/Ovik_ActionCamera.h"

using eng::Vec3;

namespace {

constexpr float kFov = 20.f;
constexpr float kLengthMult = 0.2f;

// With z at 1 the point lies one unit to the bullet's right and one behind it.
Vec3 besideBullet(const eng::Transform& t, float z) { return t.position() + t.right() * z - t.forward() * z; }

} // namespace

void AP_BulletFollowPreset::Shoot(eng::Object& bullet) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    detected = false;
    c->FOVTarget = kFov;
    // Cleared so that FirstDetected, which acts only while InAction is false, can take the view
    // for this shot.
    c->InAction = false;
    c->ObjectLookAt = &bullet;
    c->SetPosition(bullet.transform().position(), false);
}

void AP_BulletFollowPreset::FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    if (!c->InAction) {
        c->ObjectLookAt = &bullet.object();
        c->Follow = true;
        c->ActionBullet(20.f);
        c->SlowmotionNow(0.5f, 3.f);
        c->LengthMult = kLengthMult;
        c->SetPosition(besideBullet(bullet.transform(), ZoomMulti), c->Detected);
        c->CameraOffset = Vec3(-1, 0, 0);
        detected = true;
    }
    Ovik_ActionPreset::FirstDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    // Once HitTarget is set the view is left alone, and only the base call runs.
    if (!c->HitTarget) {
        c->Follow = true;
        c->ActionBullet(20.f);
        c->Slowmotion(0.015f, 10.f);
        c->LengthMult = kLengthMult;
        c->SetPosition(besideBullet(bullet.transform(), ZoomMulti), c->Detected);
        c->CameraOffset = Vec3(1, 0, 0);
    }
    Ovik_ActionPreset::TargetDetected(bullet, target, point);
}

void AP_BulletFollowPreset::TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const Vec3& point) {
    Ovik_ActionCamera* c = cam();
    if (!c) return;
    // After a followed flight the camera keeps its place and FOVTarget goes back to fovTemp.
    // Otherwise it is placed short of the hit, back along the bullet's path: 5 units with
    // ZoomMulti at 1, 10 with 2.
    if (detected) {
        c->ActionBullet(2.f);
        c->ObjectLookAt = nullptr;
        c->SlowmotionNow(0.1f, 1.6f);
        c->Follow = false;
        c->FOVTarget = c->fovTemp;
    } else {
        c->FOVTarget = kFov;
        c->ActionBullet(2.f);
        c->ObjectLookAt = nullptr;
        c->SlowmotionNow(0.1f, 1.6f);
        c->Follow = false;
        c->SetPosition(point - bullet.transform().forward() * 5.f * ZoomMulti, false);
        c->lookAtPosition = point;
    }
    Ovik_ActionPreset::TargetHited(bullet, target, point);
}
