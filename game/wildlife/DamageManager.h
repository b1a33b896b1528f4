#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <string>
#include <vector>

/// An animal's health and death: on the root of the animal. At death the animal is replaced by one of its
/// dead-body templates and the level's remaining-animal counter goes down.
class DamageManager : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName Dead{"Dead"};
    };

    std::vector<std::string> deadbody; // dead-body template names, tagged "DeerRagdoll"
    int hp = 100;                      // other parts may set it to 0 to kill on the next frame

    /// Takes `damage` off the health and dies at once when it runs out; `suffix` picks the dead body.
    /// `velosity` and `distance` don't affect health.
    void ApplyDamage(int damage, const eng::Vec3& velosity, float distance, int suffix);
    /// The death sequence: the animal vanishes, is counted off and replaced by dead body `suffix`.
    void Dead(int suffix);

    void onFrame() override;
    const eng::MethodTable& methods() const override;

  private:
    bool dead_ = false;
};
