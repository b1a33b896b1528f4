#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"

namespace eng {
class Camera;
class Object;
} // namespace eng
class CharacterMotor;

/// The look controller of the rifle rig: turns the view from look input with smoothing and clamps, adds the
/// rifle's kick and the zoomed aim sway (damped by holding the breath), bobs the camera with walking speed
/// and feeds move input to the character motor.
class FPSController : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName Jump{"Jump"};
        static inline const eng::MethodName Boost{"Boost"};
        static inline const eng::MethodName Holdbreath{"Holdbreath"};
        static inline const eng::MethodName Stun{"Stun"};
        static inline const eng::MethodName HideGun{"HideGun"};
    };

    eng::Ref<CharacterMotor> motor;
    eng::Vec2 mouseDirection{0}; // look input of this frame (x yaw, y pitch)
    eng::Ref<eng::Camera> FPSCamera;
    eng::Ref<eng::Object> FPSmain; // turned by the look; without it this object
    eng::Ref<eng::Camera> GunView; // draws the rifle model
    float sensitivityXMult = 1.f;
    float sensitivityYMult = 1.f;
    float sensitivityX = 15.f;
    float sensitivityY = 15.f;
    float minimumX = -360.f;
    float maximumX = 360.f;
    float minimumY = -60.f;
    float maximumY = 60.f;
    float delayMouse = 3.f;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0.f;
    float rotationY = 0.f;
    float rotationXtemp = 0.f;
    float rotationYtemp = 0.f;
    eng::Quat originalRotation{1, 0, 0, 0};
    float noisedeltaX = 0.f;
    float noisedeltaY = 0.f;
    float stunY = 0.f; // vertical kick in degrees, decays by 1/20 a frame
    float breathHolderValtarget = 1.f;
    float breathHolderVal = 1.f;
    eng::Vec3 direction{0}; // last move input given to Move
    eng::Vec3 localCameraPositionTemp{0};
    eng::Quat localCameraRotationTemp{1, 0, 0, 0};
    eng::Vec3 localCameraRotationOffset{0}; // Euler degrees, eased back to zero

    /// Sets this frame's look input.
    void Aim(const eng::Vec2& look);
    /// Turns move input (x sideways, z forward) into the motor's world move direction.
    void Move(const eng::Vec3& directionVector);
    /// Sets the motor's jump input.
    void Jump(bool jump);
    /// Sets the motor's speed multiplier.
    void Boost(float mult);
    /// Sets the sway multiplier target: 1 breathing, 0 holding the breath.
    void Holdbreath(float val);
    /// Sets the vertical kick.
    void Stun(float val);
    /// Sets the extra camera rotation (Euler degrees) that eases back to zero.
    void CameraForceRotation(const eng::Vec3& axis);
    /// Shows or hides the rifle model's camera.
    void HideGun(bool visible);
    /// Unwraps one turn beyond +-360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);

    /// The object the look turns.
    eng::Object& turnedObject() const;

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    const eng::MethodTable& methods() const override;

  private:
    bool warnedDelay_ = false;
    bool warnedMove_ = false;
};
