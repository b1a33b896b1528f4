#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"
#include "engine/physics/RaycastHit.h"

#include <string>

namespace eng {
class Object;
class Rigidbody;
} // namespace eng

/// The slow-motion bullet of the last kill, on the template's root: pushed forward by a force every physics
/// step, its model (child 0) spinning with the time scale, a 2-unit look-ahead that releases the bullet
/// camera (child 2), and on striking a hit zone: the zone's points, the kill, blood and the end of the slow
/// bullet.
class bulletRotation : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName AnimationFunction{"AnimationFunction"};
        static inline const eng::MethodName Delay1{"Delay1"};
        static inline const eng::MethodName Delay{"Delay"};
    };

    eng::Ref<eng::Rigidbody> rigid;                 // found when created
    eng::Ref<eng::Object> bullet;                   // child 0, found when created
    eng::Ref<eng::Object> bulletpart1, bulletpart2; // released by the camera events, optional
    eng::Ref<eng::Object> MycameraPos;              // child 2, found when created
    std::string blood;                              // template spawned at the impact, optional
    eng::RaycastHit ray_hit;
    bool once = false;             // the look-ahead has fired
    float BulletShootForce = 80.f; // newtons along the root's forward axis
    bool ShowMuzzleVfx = true;
    eng::Ref<eng::Object> goMuzzleVfx;      // optional
    float muzzleVfxActivationDelay = 0.1f;  // real seconds
    bool UnparentMuzzleVfx = true;          // leave the muzzle effect where it was fired
    eng::Ref<eng::Object> goBulletBody;     // optional
    float bulletBodyActivationDelay = 0.1f; // real seconds

    /// Look-ahead length in units.
    static constexpr float kLookAhead = 2.f;

    /// The most recently created special bullet; the camera event "stop" acts on it.
    static inline eng::Ref<bulletRotation> insctance;

    /// End of the cinematic (the camera event "stop"): the rifle lets go of the slow motion, the camera's
    /// clip stops, time runs at 0.5 and returns to 1 shortly after.
    void AnimationFunction();
    /// Scheduled 0.65 s after AnimationFunction; schedules Delay.
    void Delay1();
    /// Time back to 1; the bullet goes 2 s later.
    void Delay();

    /// Ends the flight at once (the player skipped the cinematic): what lies ahead on the line of flight is
    /// struck now, exactly as the bullet would have struck it, or the flight ends as a miss.
    void finishNow();

    void onCreate() override;
    void onEnable() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onContactEnter(const eng::Collision& collision) override;
    const eng::MethodTable& methods() const override;

    /// The end-of-cinematic steps shared with the bullet camera when the bullet is gone: the rifle's
    /// EndSlowMobullet, the camera's clip stopped, time scale 0.5 (1 when above 1) and the step length to
    /// match.
    static void endSlowMotion(eng::Object* cameraPos);

  private:
    eng::Routine noteShot();
    eng::Routine showAfter(eng::Ref<eng::Object> target, float realSeconds, bool hideFirst);
    void endFlight();
    void sweep(const eng::Vec3& forward);
    void strike(eng::Object& other, const eng::Vec3& at);

    bool followUpsPending_ = false; // AnimationFunction ran and Delay hasn't yet
    double followUpsDue_ = 0.0;     // game time Delay is due at
    bool warnedForce_ = false;
    static inline const bool tracked_ = eng::Statics::track(insctance);
};
