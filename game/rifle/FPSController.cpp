#include "game/rifle/FPSController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/rifle/CharacterMotor.h"
#include "game/utilities/FrameShare.h"

#include <algorithm>
#include <cmath>

using eng::Quat;
using eng::Vec2;
using eng::Vec3;
namespace math = eng::math;

eng::Object& FPSController::turnedObject() const {
    if (eng::Object* m = FPSmain.get()) return *m;
    return object();
}

void FPSController::onStart() {
    if (!FPSCamera) FPSCamera = getComponentInChildren<eng::Camera>();
    if (eng::Camera* cam = FPSCamera.get()) {
        localCameraPositionTemp = cam->transform().localPosition();
        localCameraRotationTemp = cam->transform().localRotation();
    }
    motor = getComponent<CharacterMotor>();
    if (auto* body = getComponent<eng::Rigidbody>()) body->setFreezeRotation(true);
    // The rest rotation of the object the look turns, so a separate FPSmain keeps its own pose.
    originalRotation = turnedObject().transform().localRotation();
}

void FPSController::onFrame() {
    const float t = eng::Time::time();
    const float dt = eng::Time::deltaTime();
    // Smoothing closes its share per 60th of a real second (the look and sway also slow with the time scale).
    const float real = eng::Time::unscaledDeltaTime();
    const float s = eng::Time::timeScale();

    if (CharacterMotor* m = motor.get()) m->boostMults += (1.f - m->boostMults) * dt;
    stunY += (0.f - stunY) * game::frameShare(1.f / 20.f, real);

    if (Noise) {
        int r = eng::Random::range(-10, 10);
        noisedeltaX +=
            (noiseX * std::cos(t) * float(r) / 5.f - noisedeltaX) * s * game::frameShare(1.f / 100.f, real);
        r = eng::Random::range(-10, 10);
        noisedeltaY +=
            (noiseY * std::sin(t) * float(r) / 5.f - noisedeltaY) * s * game::frameShare(1.f / 100.f, real);
    } else {
        noisedeltaX = 0.f;
        noisedeltaY = 0.f;
    }

    Vec2 look = mouseDirection;
    if (!std::isfinite(look.x) || !std::isfinite(look.y)) look = Vec2(0);
    // The mouse gives this frame's motion; the sway is a drift per 60th of a second.
    const float ticks = real * 60.f;
    rotationXtemp += look.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal * ticks;
    rotationYtemp += look.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal * ticks;

    float delay = delayMouse;
    if (!(delay > 0.f) || !std::isfinite(delay)) {
        if (!warnedDelay_)
            eng::Log::warningf("FPSController: delayMouse {} is not above 0; using 1", delayMouse);
        warnedDelay_ = true;
        delay = 1.f;
    }
    const float follow = s * game::frameShare(1.f / delay, real);
    rotationX += (rotationXtemp - rotationX) * follow;
    rotationY += (rotationYtemp - rotationY) * follow;

    if (rotationX >= 360.f || rotationX <= -360.f) {
        rotationX = 0.f;
        rotationXtemp = 0.f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    const Quat yaw = math::angleAxis(rotationX, math::up());
    const Quat pitch =
        math::angleAxis(rotationY + stunY, -math::right()); // about the left axis: positive looks up
    turnedObject().transform().setLocalRotation(originalRotation * yaw * pitch);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) * game::frameShare(1.f / 10.f, real);
}

void FPSController::onPhysicsStep() {
    CharacterMotor* m = motor.get();
    eng::CharacterController* cc = m ? m->controller() : nullptr;
    eng::Camera* cam = FPSCamera.get();
    if (!cc || !cam) return;

    const float h = eng::Time::fixedDeltaTime();
    const float T = eng::Time::time();
    const float v = math::magnitude(cc->velocity()) / 2.f;
    float a = 0.f, b = 1.f;
    if (v > 3.f) {
        a = 1.8f;
        b = 2.f;
    } else if (v > 1.f) {
        a = 1.f;
        b = 1.f;
    }
    localCameraRotationOffset = math::lerp(localCameraRotationOffset, Vec3(0), 3.f * h);
    const Vec3 bob(0.2f * b * std::sin(5.f * a * T), 0.3f * b * std::cos(10.f * a * T), 0.f);
    eng::Transform& ct = cam->transform();
    ct.setLocalPosition(math::lerp(ct.localPosition(), localCameraPositionTemp + bob, 3.f * h));
    const Quat rest = math::euler(math::toEuler(localCameraRotationTemp) + localCameraRotationOffset);
    ct.setLocalRotation(math::nlerp(ct.localRotation(), rest, std::clamp(3.f * h, 0.f, 1.f)));
}

void FPSController::Aim(const Vec2& look) { mouseDirection = look; }

void FPSController::Move(const Vec3& directionVector) {
    direction = directionVector;
    CharacterMotor* m = motor.get();
    if (!m) return;
    Vec3 d = directionVector;
    if (!math::isFinite(d)) {
        if (!warnedMove_) eng::Log::warning("FPSController: non-finite move input ignored");
        warnedMove_ = true;
        d = Vec3(0);
    }
    const float len = math::magnitude(d);
    if (len > 0.f) {
        // Short inputs are weakened quadratically; long ones are cut to length 1.
        const float k = std::min(1.f, len);
        d = d / len * (k * k);
    }
    const float yawDegrees = math::toEuler(turnedObject().transform().rotation()).y;
    m->inputMoveDirection = math::angleAxis(yawDegrees, math::up()) * d;
}

void FPSController::Jump(bool jump) {
    if (CharacterMotor* m = motor.get()) m->inputJump = jump;
}

void FPSController::Boost(float mult) {
    if (CharacterMotor* m = motor.get()) m->boostMults = mult;
}

void FPSController::Holdbreath(float val) { breathHolderValtarget = val; }
void FPSController::Stun(float val) { stunY = val; }
void FPSController::CameraForceRotation(const Vec3& axis) { localCameraRotationOffset = axis; }

void FPSController::HideGun(bool visible) {
    if (eng::Camera* v = GunView.get()) v->setEnabled(visible);
}

float FPSController::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::max(min, std::min(angle, max)); // defined even when min > max
}

void FPSController::onTriggerEnter(eng::Collider& other) {
    const std::string& n = other.object().name();
    if (n == "HolyShine") {
        scene().destroy(other.object());
    } else if (n == "climbBoost") {
        if (CharacterMotor* m = motor.get())
            if (auto* cc = m->controller()) cc->setSlopeLimit(65.f);
    }
}

void FPSController::onTriggerExit(eng::Collider& other) {
    if (other.object().name() != "climbBoost") return;
    if (CharacterMotor* m = motor.get())
        if (auto* cc = m->controller()) cc->setSlopeLimit(45.f);
}

const eng::MethodTable& FPSController::methods() const {
    static const eng::MethodTable table = [] {
        eng::MethodTable t;
        t.add(Calls::Jump, &FPSController::Jump)
            .add(Calls::Boost, &FPSController::Boost)
            .add(Calls::Holdbreath, &FPSController::Holdbreath)
            .add(Calls::Stun, &FPSController::Stun)
            .add(Calls::HideGun, &FPSController::HideGun);
        return t;
    }();
    return table;
}
