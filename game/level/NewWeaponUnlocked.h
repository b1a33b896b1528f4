#pragma once
#include "engine/core/Component.h"

/// The notice that hands rifle 2 to the player; the level-complete routine opens it.
class NewWeaponUnlocked : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName FncEnable{"FncEnable"};
        static inline const eng::MethodName UnlockShotGun{"UnlockShotGun"};
        static inline const eng::MethodName BtnHome{"BtnHome"};
    };

    /// Activates the notice's object.
    void FncEnable();
    /// Stores rifle 2 as owned and chosen ("Sniper" = 2, "2" = "Unlocked").
    void UnlockShotGun();
    /// The notice's button: the level-complete banner again, the gameplay canvases and the scene's cameras
    /// back on, and the notice closed.
    void BtnHome();

    void onEnable() override;
    const eng::MethodTable& methods() const override;
};
