/*
 * Each physics step turns the root's change of angle into a small tilt and eases the holder
 * towards it; when the root is still, the tilt terms are zero and the holder settles back.
 */
#include "game/arsenal/gunsway.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

void gunsway::onStart() {
    if (eng::Object* r = root.get()) {
        const eng::Vec3 e = r->transform().eulerAngles();
        oldX = e.x;
        oldY = e.y;
    }
}

void gunsway::onPhysicsStep() {
    eng::Object* r = root.get();
    if (!r) return;
    const eng::Vec3 e = r->transform().eulerAngles();
    // The wrapped difference keeps a turn across 0 small: from 350 to 10 degrees is 20, giving 20
    // / 150 = 0.13.
    x = eng::math::deltaAngle(oldX, e.x) / 150.f;
    y = eng::math::deltaAngle(oldY, e.y) / 150.f;
    const eng::Quat cur = transform().localRotation();
    // Components (x, y, -y, w) of a quaternion, w kept from the current rotation.
    const eng::Quat target = glm::normalize(eng::Quat(cur.w, x, y, -y));
    transform().setLocalRotation(eng::math::slerp(cur, target, eng::Time::deltaTime() * speed));
    oldX = e.x;
    oldY = e.y;
}
