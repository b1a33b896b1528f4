#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class FPSController;
class GunHanddle;
class Footsteps;

/// Reads the named axes, buttons and keys every frame and drives the look controller and the rifle holder.
class FPSInputController : public eng::Behaviour {
  public:
    eng::Ref<GunHanddle> gunHanddle;
    eng::Ref<FPSController> FPSmotor;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

  private:
    eng::Ref<Footsteps> footsteps_; // the scene's footstep-sound component
    bool pointerWasHeld_ = false;   // the pointer was captured when the last frame read the input
    bool freeClick_ = false;        // the left button went down while the pointer was free and is still down
};
