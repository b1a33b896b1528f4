/*
 * Copies the target's position each frame and spins about its own Y axis, both skipped while there
 * is no target. The orbit step isn't part of the frame update; it is offered through the method
 * table.
 */
#include "game/utilities/zzzTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

const eng::MethodTable& zzzTest::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::RotateAroundTarget, &zzzTest::RotateAroundTarget);
        return m;
    }();
    return t;
}

void zzzTest::onFrame() {
    eng::Object* t = Target.get();
    if (!t) return;
    transform().setPosition(t->transform().position());
    transform().rotate(eng::Vec3(0, 1, 0), Speed * eng::Time::deltaTime(), eng::Space::Self);
}

void zzzTest::RotateAroundTarget() {
    eng::Object* t = Target.get();
    if (!t) return;
    const eng::Vec3 at = t->transform().position();
    transform().rotateAround(at, eng::Vec3(0, 1, 0), Speed * eng::Time::deltaTime());
    // On top of the target there is no direction to face.
    if (at != transform().position()) transform().lookAt(at);
}
