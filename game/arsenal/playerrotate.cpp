/*
 * Adds up mouse movement into a yaw angle and eases the player towards it each physics step. The
 * target is built from a fixed starting rotation plus the total yaw, so easing never feeds back
 * into the angle.
 */
#include "game/arsenal/playerrotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "game/arsenal/camerarotate.h"

void playerrotate::onStart() { originalRotation = transform().localRotation(); }

void playerrotate::onPhysicsStep() {
    static const eng::Name aim("Aim"), mouseX("Mouse X");
    if (eng::Input::getKey(eng::Key::Escape)) stop = !stop;
    eng::Cursor::setLocked(!stop);
    eng::Cursor::setVisible(stop);
    sensitivityX = eng::Input::getButton(aim) ? aimSens : normalSens;
    rotationX += eng::Input::getAxis(mouseX) * sensitivityX;
    rotationX = camerarotate::ClampAngle(rotationX, minimumX, maximumX);
    eng::Quat target;
    // Rebasing the start rotation and yaw here lets the look carry on from the ladder's direction
    // when climbing ends.
    if (climbing) {
        target = eng::math::lookRotation(ladderforward, eng::math::up());
        originalRotation = target;
        rotationX = 0.f;
    } else {
        target = originalRotation * eng::math::angleAxis(rotationX, eng::math::up());
    }
    const float dt = eng::Time::deltaTime();
    // With smoothFactor 2 and a step of 0.02 s, this closes a quarter of the remaining angle.
    transform().setLocalRotation(
        eng::math::slerp(transform().localRotation(), target, 25.f * dt / smoothFactor));
}
