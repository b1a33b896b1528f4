#include "game/wildlife/PlayerDeath.h"

#include "engine/core/Object.h"

namespace math = eng::math;

void PlayerDeath::onEnable() {
    // The target is taken from the view's own Euler angles once, when the roll begins: rebuilt every frame it
    // would run away, and built from the quaternion's raw components it would swing a turned view round.
    const eng::Vec3 e = math::toEuler(transform().rotation());
    target_ = math::euler(e.x, e.y, e.z + kRoll);
}

void PlayerDeath::onFrame() { transform().setRotation(math::slerp(transform().rotation(), target_, kShare)); }
