#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h" // Ovik_Bullet.h reads Ref<Object> inline
#include "engine/physics/RaycastHit.h"
#include "game/wildlife/Ovik_Bullet.h"

class Ovik_ActionCamera;

/// Base of the action camera's presets: hears a bullet's progress and directs the action camera. The base
/// notes what was reported on the camera and, when a bullet dies without striking its target, hands the view
/// and time back at once.
class Ovik_ActionPreset : public eng::Behaviour, public Ovik_Bullet::ActionPreset {
  public:
    eng::Ref<Ovik_ActionCamera> ActionCam;

    /// Finds the scene's action camera, or takes the one given.
    void Initialize(Ovik_ActionCamera* camera = nullptr);

    void Shoot(eng::Object& bullet) override {}
    void FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) override;
    void OnBulletDestroy() override;

    /// The ground straight below the position when the scene has a terrain; otherwise a hit at the position.
    eng::RaycastHit PositionOnTerrain(const eng::Vec3& position) const;
    /// The position, lifted to 1 unit above the ground when the ground found from 100 units up is higher.
    eng::Vec3 TerrainFloor(eng::Vec3 position) const;
    /// The position plus uniform offsets in -size..size on x and z.
    static eng::Vec3 GetRandomArea(const eng::Vec3& position, float size);

    void onStart() override;

  protected:
    /// The action camera, or null: every notification is ignored without one.
    Ovik_ActionCamera* cam() const;
};
