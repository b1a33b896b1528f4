#pragma once
#include "engine/core/Component.h"
#include "engine/core/MethodName.h"
#include "game/utilities/EnableDisableGos.h"

/// Switches its lists of objects on and off, at the moment chosen in the scene or when a button asks.
class GosEnableDisableHandler : public eng::Behaviour {
  public:
    /// When it runs by itself (stored as an integer in the scene).
    enum ActionFunctions : int { Never = 0, OnCreate = 1, OnEnable = 2, OnStart = 3, OnDisable = 4 };
    struct Calls {
        static inline const eng::MethodName EnableDisableSelectedGos{"EnableDisableSelectedGos"};
    };

    EnableDisableGos ClsEnableDisableGos;
    int ActionAt = Never;

    /// Switches on every object of EnableGos, then off every object of DisableGos, in list order.
    void EnableDisableSelectedGos();

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    const eng::MethodTable& methods() const override;

  private:
    void runAt(int moment);
};
