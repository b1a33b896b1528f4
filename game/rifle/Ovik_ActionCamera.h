#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Object.h" // Ovik_Bullet.h reads Ref<Object> inline
#include "engine/core/Statics.h"
#include "game/wildlife/Ovik_Bullet.h"

#include <vector>

namespace eng {
class Camera;
class Light;
class Object;
} // namespace eng
class Ovik_ActionPreset;

/// The cinematic camera of ordinary shots. It hands each new bullet a preset; the presets take the view over
/// (every other camera off and remembered), place and aim this camera near the bullet or the target and slow
/// time; when the action's real-time length is over the view is handed back. Every frame it also pulls the
/// time scale halfway towards its target, which is 1 outside a requested slow motion.
class Ovik_ActionCamera : public eng::Behaviour, public Ovik_Bullet::PresetSource {
  public:
    std::vector<eng::Ref<Ovik_ActionPreset>> ActionPresets; // entry 0 only through PresetIndex
    float FOVTarget = 0.f;
    eng::Ref<eng::Object> ObjectLookAt;
    float TimeDuration = 2.f;     // real seconds
    float SlowTimeDuration = 2.f; // real seconds
    int PresetIndex = 0;
    bool RandomIndex = true;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    static inline float initialFixedTimeStep = 1.f;
    float timeTemp = 0.f;
    float slowtimeTemp = 0.f;
    std::vector<bool> cameraEnabledTemp, audiolistenerEnabledTemp;
    float timeScaleTarget = 1.f;
    bool cameraTemp = false;
    bool Follow = false;
    float Length = 15.f;
    float LengthMult = 1.f;
    float lengthCast = 0.f;
    float Damping = 10.f;
    int IgnoreCameraLayer = 11;
    float ColliderOffset = 1.f;
    eng::Ref<eng::Light> SpotLight;
    eng::Ref<eng::Camera> MainCamera;
    bool timeSetByASK = false;
    float fovTemp = 60.f;
    std::vector<eng::Ref<eng::Camera>> cams;
    eng::Vec3 CameraOffset{0};
    eng::Vec3 cameraPosition{0};
    eng::Vec3 LookAtOffset{0};
    eng::Vec3 lookAtPosition{0};
    bool CollisionEnabled = true;
    bool onWallCollision = false;
    bool HaveAnotherTimeSytem = false;
    /// Bullets get presets only while this is set (the kill-cam choice "every hit" sets it).
    bool HandOutPresets = true;
    /// Overlays that belong to the rifle's view (scope, crosshair): off while this camera has the view.
    std::vector<eng::Ref<eng::Object>> HideWhileFilming;

    Ovik_Bullet::ActionPreset* GetPresets() override;
    void ActionBullet(float actionduration);
    void setTarget();
    void Slowmotion(float timescale, float slowduration);
    void SlowmotionOnce(float timescale, float slowduration);
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void SetLookAtPosition(const eng::Vec3& position);
    void SetFOV(float target, bool blend);
    void SetPosition(const eng::Vec3& position, bool blend);
    void SetPositionDistance(const eng::Vec3& position, bool blend);
    void ResetFOV();
    void ClearTarget();
    void CameraActive();
    void CameraRestore();
    static eng::Vec3 Direction(const eng::Vec3& point1, const eng::Vec3& point2);

    /// Ends the running action and slow motion at once (the player skipped it): view handed back, time scale
    /// 1, and the rest of this shot's requests ignored until a new bullet takes a preset.
    void SkipAction();
    /// An action or a requested slow motion is running.
    bool Busy() const { return InAction || cameraTemp || timeSetByASK; }

    void onStart() override;
    void onDisable() override;
    void onFrame() override;
    void onPhysicsStep() override;

  private:
    static float now();
    bool skipped_ = false;
    std::vector<eng::Ref<eng::Object>> hidden_; // overlays switched off by the take-over, to switch back on
    static inline const bool tracked_ = eng::Statics::track(initialFixedTimeStep);
};
