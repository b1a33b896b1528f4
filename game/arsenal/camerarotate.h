#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// The vertical look on the first-person camera, with the kick of recoil and hits, a slow idle drift and
/// the cursor lock.
class camerarotate : public eng::Behaviour {
  public:
    /// One float: degrees-per-second worth of kick (received from the player's damage).
    static inline const eng::MethodName kDorecoil{"dorecoil"};

    float sensitivityY = 6.f;
    float minimumY = -70.f, maximumY = 70.f;
    float rotationY = 0.f; // pitch, positive looks up
    float aimSens = 2.f, normalSens = 6.f;
    bool stop = false; // cursor released
    float smoothFactor = 2.f;
    float idleSway = 0.01f;
    float zkick = 0.f; // roll, flipping sides with each kick
    eng::Quat originalRotation{1, 0, 0, 0};

    /// Kicks the view up by frame time × recoil × 20 degrees and flips the roll.
    void dorecoil(float recoil);
    /// Wraps an angle once into -360..360 and clamps it to the limits.
    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onPhysicsStep() override;
    const eng::MethodTable& methods() const override;
};
