/*
 * Turns vertical mouse movement into camera pitch and adds sway and recoil. onStart stores the
 * rest rotation, and each physics step eases toward a target built from it and rotationY. dorecoil
 * changes only rotationY and zkick, so a kick shows from the next step on.
 */
#include "game/arsenal/camerarotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"

#include <cmath>

const eng::MethodTable& camerarotate::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kDorecoil, &camerarotate::dorecoil);
        return m;
    }();
    return t;
}

float camerarotate::ClampAngle(float angle, float min, float max) {
    // With limits of -70 and 70, 370 wraps to 10, while -100 is not wrapped and ends at -70.
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return eng::math::clamp(angle, min, max);
}

void camerarotate::onStart() { originalRotation = transform().localRotation(); }

void camerarotate::onPhysicsStep() {
    static const eng::Name aim("Aim"), mouseY("Mouse Y");
    if (eng::Input::getKey(eng::Key::Escape)) stop = !stop;
    eng::Cursor::setLocked(!stop);
    eng::Cursor::setVisible(stop);
    const bool aiming = eng::Input::getButton(aim);
    sensitivityY = aiming ? aimSens : normalSens;
    idleSway = aiming ? 0.f : 0.01f;
    rotationY += eng::Input::getAxis(mouseY) * sensitivityY;
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    rotationY += std::sin(eng::Time::time()) * idleSway;
    const eng::Quat target = originalRotation * eng::math::angleAxis(rotationY, -eng::math::right());
    const float dt = eng::Time::deltaTime();
    // With a 0.02 s step and a smoothFactor of 2, the view covers 25 × 0.02 / 2 = 0.25 of the
    // remaining turn.
    const eng::Quat turned = eng::math::slerp(transform().localRotation(), target, 25.f * dt / smoothFactor);
    const eng::Vec3 e = eng::math::toEuler(turned);
    transform().setLocalEulerAngles(eng::Vec3(e.x, transform().localEulerAngles().y, zkick));
}

void camerarotate::dorecoil(float recoil) {
    // A recoil of 5 at a frame time of 0.02 s adds 2 degrees.
    rotationY += eng::Time::deltaTime() * recoil * 20.f;
    zkick = zkick == 0.5f ? -0.5f : 0.5f;
}
