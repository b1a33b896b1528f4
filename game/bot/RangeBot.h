#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <vector>

namespace eng {
class Object;
}
class camerarotate;
class explosionForce;
class playercontroller;
class playerrotate;
class weaponselector;

/// Plays the weapon range through the real input names, as a player would: it picks every gun by its digit
/// key, empties a magazine into a target, reloads; fires a rocket into the barrel row, lobs the grenade
/// launcher's six slugs, burns a dummy, cuts a crate and knifes a dummy; strikes a dummy, throws grenades at
/// a crate stack and climbs the ladder tower, then fills the range report and quits. It reads what the screen
/// shows (the player's pose, the inventory's counters) and never moves game objects itself.
class RangeBot : public eng::Behaviour {
  public:
    /// Set before the range loads; the scene then carries a bot.
    static inline bool enabled = false;
    float giveUpSeconds = 20.f; // on any one step
    float runLimitSeconds = 300.f;

    void onStart() override;
    void onFrame() override;

  private:
    eng::Routine script();
    eng::Routine selectGun(int number);
    eng::Routine fireMagazine(int number);
    eng::Routine walkTo(eng::Vec3 point, bool run);
    eng::Routine settleAim(float tolerance);
    eng::Routine climb();
    eng::Routine specials();
    eng::Routine closeWork(int number, float seconds, bool strikes);
    void markUsed(int number);
    void countExplosions();
    void lookAt(const eng::Vec3& p) { look_ = p, looking_ = true; }
    void steer();
    void tallyShots();
    bool found();
    int cratesLeft() const;
    float eyeHeight() const;

    eng::Ref<eng::Object> player_;
    eng::Ref<weaponselector> inventory_;
    eng::Ref<playerrotate> yaw_;
    eng::Ref<camerarotate> pitch_;
    eng::Ref<playercontroller> body_;
    eng::Vec3 look_{0};
    bool looking_ = false;
    float lookError_ = 180.f;
    int lastWeapon_ = -1;
    int lastAmmo_ = 0;
    int settled_ = 0;    // frames the current gun has been out
    unsigned fired_ = 0; // bit per weapon number that has fired
    int cratesAtStart_ = 0;
    std::vector<eng::Ref<explosionForce>> blasts_; // seen so far
};
