#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

#include <vector>

namespace eng {
class Camera;
}
class Gun;

/// The rifle holder: collects the rifles below it, hands them the player camera, keeps one current and
/// forwards the player's commands to it.
class GunHanddle : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName Shoot{"Shoot"};
        static inline const eng::MethodName Zoom{"Zoom"};
        static inline const eng::MethodName ZoomToggle{"ZoomToggle"};
        static inline const eng::MethodName ZoomAdjust{"ZoomAdjust"};
        static inline const eng::MethodName Reload{"Reload"};
        static inline const eng::MethodName HoldBreath{"HoldBreath"};
        static inline const eng::MethodName SwitchGun{"SwitchGun"};
    };

    eng::Ref<eng::Camera> FPScamera; // required
    std::vector<eng::Ref<Gun>> Guns;
    int GunIndex = 0;
    eng::Ref<Gun> CurrentGun;

    /// The current rifle's Shoot.
    void Shoot();
    /// The current rifle's Zoom.
    void Zoom();
    /// The current rifle's ZoomToggle.
    void ZoomToggle();
    /// The current rifle's ZoomDelta.
    void ZoomAdjust(int delta);
    /// The current rifle's OffsetAdjust.
    void OffsetAdjust(const eng::Vec2& delta);
    /// Starts a reload on the current rifle when it is ready.
    void Reload();
    /// Sets the breath target of the current rifle's look controller.
    void HoldBreath(int noiseMult);
    /// Deactivates every rifle, then activates the one at `index` if there is one.
    void SwitchGun(int index);
    /// The next rifle, wrapping to the first.
    void SwitchGun();

    void onStart() override;
    const eng::MethodTable& methods() const override;
};
