#pragma once
#include "game/arsenal/ShooterCore.h"

class camerarotate;

/// The general gun of the weapon kit: fire, aim, run, melee, grenade throw, reload and idle fidgets, the
/// weapon's pose and the two fields of view, shots through its hit-scan component. The other guns derive from
/// it and change a few steps; `getComponent<GenericShooter>()` therefore finds any of them.
class GenericShooter : public ShooterCore<int> {
  public:
    std::string fireAnim;
    float fireAnimSpeed = 1.1f;
    int projectilecount = 1;
    float inaccuracy = 0.02f;
    float spreadNormal = 0.08f;
    float spreadAim = 0.02f;
    float force = 500.f;
    float damage = 50.f;
    float range = 100.f;
    std::string shell;
    eng::Ref<eng::Object> shellPos;
    float shellejectdelay = 0.f;
    eng::Ref<eng::Object> particlesmuzzle;
    eng::Ref<eng::Object> clipShell;
    float recoil = 0.f;
    eng::Ref<eng::Object> recoilCamera;
    eng::Ref<camerarotate> cameracontroller;

    virtual void fire();

    void onCreate() override;
    void onFrame() override;

  protected:
    /// Actions may start: no clip but the fidget plays, and no hand-worked action is under way.
    virtual bool actionGate() const;
    /// Whether the crosshair shows while actions are allowed.
    virtual bool crosshairShown() const { return weaponnextfield != weaponaimFOV; }
    /// The camera kick per shot, aiming or from the hip.
    virtual float viewKick(bool aiming) const { return aiming ? 0.5f : 3.f; }
    /// Whether shots are rays: otherwise the hit-scan component serves only the melee strike and keeps its
    /// own settings (no damage, range or spread handed on).
    virtual bool castsRays() const { return true; }
    /// What leaves the muzzle: the hit-scan component's rays.
    virtual void release();

    void prepare() override;
    void ready() override;
    void startReload() override;

    /// The shot itself: recoil, muzzle flash, rays, sound, the fire clip at `clipSpeed`, one round less.
    void discharge(float clipSpeed);
    /// A spent case from `shellPos` after `shellejectdelay`.
    void ejectCase();
    /// A shot whose action is worked by hand afterwards (a bolt, a pump): its clip and sound follow the shot
    /// with a case, except after the last round. The gate stays shut until the action is done.
    void fireAndWork(const std::string& actionAnim, const std::shared_ptr<eng::AudioClip>& actionSound);

  private:
    // The shot clip ends a frame before the routine that follows it with the action wakes: the running
    // routine keeps the gate shut across that frame, so the action always comes between two shots.
    eng::RoutineId working_ = 0;
    eng::Routine setfire(const std::string& actionAnim, const std::shared_ptr<eng::AudioClip>& actionSound);
};
