#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/rifle/TouchScreenVal.h"

#include <optional>

class FPSController;
class GunHanddle;

/// The on-screen pad reader: a floating move stick, a drag-to-look pad, a fire pad and a zoom pad.
class FPSInputControllerMobile : public eng::Behaviour {
  public:
    eng::Ref<GunHanddle> gunHanddle;
    eng::Ref<FPSController> FPSmotor;
    std::optional<TouchScreenVal> touchMove, touchAim, touchShoot, touchZoom; // all required
    float TouchSensMult = 0.05f;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onGui() override;
};
