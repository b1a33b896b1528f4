/*
 * Counts down health on damage messages and lets the frame step do the moving. Damage() only
 * records the fall and its time; onFrame() topples the dummy, waits, then restores health and
 * raises it.
 */
#include "game/arsenal/PracticeDummy.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/arsenal/KitMessages.h"

#include <algorithm>

const eng::MethodTable& PracticeDummy::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDamage, &PracticeDummy::Damage);
        return m;
    }();
    return t;
}

void PracticeDummy::Damage(float amount) {
    // Hits on a fallen dummy are dropped, so one fall counts once.
    if (down_) return;
    health -= amount;
    if (health > 0.f) return;
    down_ = true;
    ++falls;
    downSince_ = eng::Time::time();
}

void PracticeDummy::onFrame() {
    const float dt = eng::Time::deltaTime();
    if (down_ && eng::Time::time() - downSince_ > standUpAfter) {
        down_ = false;
        health = maxhealth;
    }
    const float target = down_ ? 1.f : 0.f;
    // Falling takes 0.4 s, rising 1 s. The angle uses the square, so halfway is only about 21
    // degrees.
    fallen_ = eng::math::moveTowards(fallen_, target, (down_ ? 2.5f : 1.f) * dt);
    // Topples backwards about its base.
    transform().setLocalEulerAngles(
        eng::Vec3(-85.f * fallen_ * fallen_, transform().localEulerAngles().y, 0));
}
