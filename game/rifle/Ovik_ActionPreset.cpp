/*
 * Passes a bullet's events on to the action camera as flags and offers ground helpers for placing
 * a shot. TargetHited sets HitTarget, which OnBulletDestroy reads: after a hit the action runs its
 * full length, otherwise it ends there.
 */
#include "game/rifle/Ovik_ActionPreset.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "game/rifle/Ovik_ActionCamera.h"

using eng::Vec3;

namespace {

constexpr float kFloorCastHeight = 100.f;
constexpr float kAboveFloor = 1.f;

} // namespace

Ovik_ActionCamera* Ovik_ActionPreset::cam() const { return ActionCam.get(); }

void Ovik_ActionPreset::Initialize(Ovik_ActionCamera* camera) {
    ActionCam = camera ? camera : scene().findObjectOfType<Ovik_ActionCamera>();
}

void Ovik_ActionPreset::onStart() {
    // Keeps a camera already handed over by the action camera's own start, whichever of the two
    // starts first.
    if (!ActionCam) Initialize();
}

void Ovik_ActionPreset::FirstDetected(Ovik_Bullet&, Ovik_BulletHiter&, const Vec3&) {
    if (Ovik_ActionCamera* c = cam()) c->Detected = true;
}

void Ovik_ActionPreset::TargetDetected(Ovik_Bullet&, Ovik_BulletHiter&, const Vec3&) {
    if (Ovik_ActionCamera* c = cam()) c->Detected = true;
}

void Ovik_ActionPreset::TargetHited(Ovik_Bullet&, Ovik_BulletHiter&, const Vec3&) {
    if (Ovik_ActionCamera* c = cam()) c->HitTarget = true;
}

void Ovik_ActionPreset::OnBulletDestroy() {
    Ovik_ActionCamera* c = cam();
    if (!c || c->HitTarget) return;
    c->ClearTarget();
    // ClearTarget leaves time alone. Marking the scale as requested lets the camera ease it back
    // to 1 even when another time system is in use.
    c->timeSetByASK = true;
    c->timeScaleTarget = 1.f;
}

eng::RaycastHit Ovik_ActionPreset::PositionOnTerrain(const Vec3& position) const {
    eng::RaycastHit hit;
    hit.point = position;
    // The terrain only decides whether to cast; the ray itself is not limited to it. The fallback
    // hit carries just the point.
    if (scene().findObjectOfType<eng::TerrainCollider>()) {
        eng::RaycastHit down;
        if (eng::Physics::raycast(position, Vec3(0, -1, 0), down)) return down;
    }
    return hit;
}

Vec3 Ovik_ActionPreset::TerrainFloor(Vec3 position) const {
    eng::RaycastHit hit;
    const Vec3 from = position + Vec3(0, kFloorCastHeight, 0);
    // With the position at 10, ground at 12 gives 13, while ground at 9.9 leaves it at 10.
    if (eng::Physics::raycast(from, Vec3(0, -1, 0), hit) && hit.point.y > position.y)
        position.y = hit.point.y + kAboveFloor;
    return position;
}

Vec3 Ovik_ActionPreset::GetRandomArea(const Vec3& position, float size) {
    return position + Vec3(eng::Random::range(-size, size), 0.f, eng::Random::range(-size, size));
}
