#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Animation;
class AudioSource;
class Camera;
class CanvasGroup;
class Object;
class UIImage;
struct AudioClip;
}
class FPSController;

/// The player's sniper rifle: probes what lies under the crosshair, fires bullets with spread and kick, runs
/// the bolt/reload cycle from its clips, zooms through its field-of-view steps, and on the last animal fires
/// the slow-motion bullet instead.
class Gun : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName HeatShotOff{"HeatShotOff"};
        static inline const eng::MethodName stopSlowMotion{"stopSlowMotion"};
        static inline const eng::MethodName Shoot{"Shoot"};
        static inline const eng::MethodName Reload{"Reload"};
        static inline const eng::MethodName Zoom{"Zoom"};
        static inline const eng::MethodName Zoom1{"Zoom1"};
        static inline const eng::MethodName ZoomToggle{"ZoomToggle"};
        static inline const eng::MethodName ZoomDelta{"ZoomDelta"};
        static inline const eng::MethodName SetActive{"SetActive"};
    };

    // Firing cycle states (gunState).
    static constexpr int kReady = 0, kCooldown = 1, kBolt = 2, kReloadStart = 3, kReloading = 4;

    bool isSlowMo = false;
    bool finishSlowMo = false; // no ordinary bullets from the final shot until stopSlowMotion
    std::string bulletslow;    // template of the slow-motion bullet
    bool Active = true;
    std::string Bullets;              // template of the ordinary bullet
    float LifeTimeBullet = 5.f;       // game seconds
    std::string Shell;                // template with a rigid body
    eng::Ref<eng::Object> ShellSpawn; // its right axis is the ejection direction
    eng::Ref<eng::Object> MuzzlePoint;
    std::string MuzzleFX;
    eng::Ref<eng::Camera> NormalCamera; // carries the lens distortion that is on while zoomed
    float FireRate = 0.2f;
    float KickPower = 10.f;
    std::vector<float> ZoomFOVLists; // field of view of each zoom step, degrees
    int IndexZoom = 0;
    eng::Vec2 Offset{0};
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f; // normalized bolt time at which the shell leaves
    bool HideGunWhileZooming = true;
    std::shared_ptr<eng::AudioClip> SoundGunFire, SoundBoltEnd, SoundBoltStart, SoundReloadStart,
        SoundReloadEnd;
    float MouseSensitive = 1.f;
    // Scope look relative to the unzoomed look: at 1 a mouse count moves the aim the same fraction of the
    // view at every zoom step as it does unzoomed.
    float ZoomSensitive = 1.f;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Spread = 0; // thousandths of a unit of direction
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float fovTemp = 60.f; // unzoomed field of view
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    eng::Ref<FPSController> FPSmotor;
    bool cambool = false; // the probe last saw an animal
    eng::Ref<eng::Object> actioncamera;
    eng::Ref<eng::Object> Scopecanvas;
    eng::Ref<eng::Object> MuzzleVfx;
    eng::Ref<eng::CanvasGroup> gameplayGUI;
    uint32_t Ignore = ~(1u << 2); // layers the crosshair probe hits (all but ignore-raycast by default)
    bool ShootGun = false;        // never fire the final shot
    eng::Ref<eng::Object> ZoomButton;
    eng::Ref<eng::Object> BulletSpawnPoint;
    eng::Ref<eng::UIImage> Crosshair;
    float FinalGunFireSoundDelay = 0.5f; // real seconds

    // Run-time state.
    float timefire = 0.f;
    float cooldowntime = 0.f;
    int gunState = kReady;
    bool boltout = false;
    eng::Ref<eng::AudioSource> audiosource;

    static inline bool isSlowMoTrue = false;
    static inline bool EndSlowMobullet = false;
    static inline float MouseSensitiveZoom = 0.5f;
    static inline eng::Ref<eng::Object> Animal;

    /// Switches the rifle on or off; either way the zoom is cleared and the field of view reset.
    void SetActive(bool active);
    /// Fires one shot if the rifle is ready.
    void Shoot();
    /// In the ready state, throws away the chambered cartridge and the magazine and starts a reload.
    void Reload();
    /// Toggles the zoom, with the crosshair and the scope overlay.
    void Zoom();
    /// Leaves the zoom.
    void Zoom1();
    /// Zooms in one step; past the last step zooms out to step 0.
    void ZoomToggle();
    /// One zoom step in (plus >= 1) or out (plus <= 0).
    void ZoomDelta(int plus);
    /// Adds to the aim offset.
    void OffsetAdjust(const eng::Vec2& adj);
    /// Ends the final shot's hold on shooting and slow motion.
    void stopSlowMotion();
    /// Clears the tutorial's animal-in-sights flag.
    void HeatShotOff();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    bool ordinaryBulletAllowed() const;
    bool finalShotAllowed() const;
    void fireOrdinaryBullet();
    void fireMuzzleFlash();
    void fireFinalShot();
    void ejectShell();
    void runCycle(eng::Animation& anim);
    void playOnce(const std::shared_ptr<eng::AudioClip>& clip);
    eng::Vec3 bulletOrigin() const;
    eng::Routine delayedFireSound();
    bool requireCamera(const char* what);

    bool warnedCamera_ = false;
    bool warnedBolt_ = false;
    bool warnedSpread_ = false;
    static inline const bool tracked_ =
        eng::Statics::track(isSlowMoTrue) && eng::Statics::track(EndSlowMobullet) &&
        eng::Statics::track(MouseSensitiveZoom) && eng::Statics::track(Animal);
};
