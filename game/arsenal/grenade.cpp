/*
 * The fuse coroutine and the frame check on hitpoints both end in the same detonation method,
 * whichever comes first.
 */
#include "game/arsenal/grenade.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/arsenal/KitMessages.h"

const eng::MethodTable& grenade::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDamage, &grenade::Damage);
        return m;
    }();
    return t;
}

void grenade::onCreate() { startRoutine(fuse(), "fuse"); }

eng::Routine grenade::fuse() {
    co_await eng::waitGameSeconds(waitTime);
    goOff();
}

void grenade::onFrame() {
    if (hitpoints <= 0.f) goOff();
}

void grenade::goOff() {
    // Both triggers can fire close together, for instance when damage lands as the fuse ends; the
    // flag keeps it to one explosion.
    if (exploded_) return;
    exploded_ = true;
    if (!explosion.empty())
        eng::Templates::spawn(explosion, transform().position() + eng::Vec3(0, kRaise, 0),
                              transform().rotation());
    scene().destroy(object());
}
