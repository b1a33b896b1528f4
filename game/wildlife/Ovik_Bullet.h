#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Collider;
class Object;
class Rigidbody;
struct RaycastHit;
} // namespace eng
class Ovik_BulletHiter;

/// The rifle's ordinary bullet: a rigid body that ray-tests the stretch it has just flown every physics step,
/// scores and calls the hit handler of the first animal zone it strikes, startles animals its rays cross,
/// drifts with the wind, homes on a predicted hit, and reports its flight to the action camera's preset.
class Ovik_Bullet : public eng::Behaviour {
  public:
    /// What a preset of the action camera hears from a bullet. Presets derive from it next to eng::Behaviour.
    class ActionPreset {
      public:
        virtual ~ActionPreset() = default;
        virtual void Shoot(eng::Object& bullet) {}
        virtual void FirstDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) {}
        virtual void TargetDetected(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) {}
        virtual void TargetHited(Ovik_Bullet& bullet, Ovik_BulletHiter& target, const eng::Vec3& point) {}
        virtual void OnBulletDestroy() {}
    };
    /// The action camera's side: a component that hands each new bullet a preset, or none.
    class PresetSource {
      public:
        virtual ~PresetSource() = default;
        virtual ActionPreset* GetPresets() = 0;
    };

    /// Layers the hit tests see: all but 2, 4, 11, 26, 27 and 29.
    static constexpr uint32_t kHitTestLayers =
        ~((1u << 2) | (1u << 4) | (1u << 11) | (1u << 26) | (1u << 27) | (1u << 29));
    /// Objects on this layer are never processed as hits.
    static constexpr int kSkippedLayer = 11;
    /// Most trajectory-prediction steps taken in one start, whatever DetectorLength says.
    static constexpr int kMaxPredictionSteps = 20000;

    std::string ParticleHit;                  // impact effect template when the struck object has no handler
    eng::Ref<eng::Behaviour> camFollowPreset; // an ActionPreset; takes over when the prediction meets a head
    bool ParticleSticky = false;
    bool Homing = true;
    int Damage = 10;
    std::string DamageMethodName = "ApplyDamage";
    std::string DoHitMethodName = "DoHit";
    float MuzzleVelocity = 790.f;
    float LifeTime = 3.f;
    float DestroyDuration = 2.f;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40.f;
    float FirstRaylength = 20.f;
    float DetectorLength = 2000.f;
    std::vector<std::string> IgnoreTag{"Player"};
    std::vector<std::string> DestroyerTag{"scene"};
    eng::Vec3 WindSpeed{0};
    std::string lineRenderer; // debug line template; every hit-test ray is drawn for 10 s when set
    eng::Vec3 pointShoot{0};  // shot origin, for the hit handlers' distance

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    /// Hits processed so far.
    int hitCount() const { return hitcount; }
    /// Marked for destruction: no more hit tests.
    bool isDestroyed() const { return destroyed; }
    /// The object the bullet homes on, or null.
    eng::Object* lockedTarget() const { return targetLocked.get(); }
    /// The preset in charge, or null.
    ActionPreset* preset() const;

  private:
    struct Kept {
        size_t index;
        float distance;
        std::string name;
    };
    bool HitTest(bool start);
    void FirstDetection();
    void RunningDetection();
    void TrajectoryPrediction();
    bool tagAccepted(eng::Collider& c);
    bool isSelf(const eng::RaycastHit& h) const;
    void processHit(const eng::RaycastHit& h, const eng::Vec3& direction, bool start);
    void awardZone(const std::string& tag, const std::string& rootName);
    void drawRay(const eng::Vec3& origin, const eng::Vec3& direction, float length);
    void sanitize();
    void setPreset(eng::Behaviour* b);

    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    eng::Ref<eng::Behaviour> actionPreset;
    eng::Vec3 initialPosition{0};
    eng::Vec3 initialVelocity{0};
    eng::Vec3 initialDirection{0, 0, 1};
    std::vector<eng::Ref<eng::Collider>> hittedList;
    eng::Ref<eng::Object> targetLocked;
    eng::Vec3 targetLockedOffset{0};
    eng::Ref<eng::Rigidbody> rigidbody;
    bool hitOnce = false;
    float runningmMagnitude = 0.f;
    eng::Vec3 latestPosition{0};
    int hitcount = 0;
    bool targetdetected = false;
    bool warnedBody_ = false;
    bool warnedStartle_ = false;
};
