/*
 * Runs one routine that waits 0.5 s to `minGap`, then keeps spawning `effect` with random pauses;
 * once the name is found empty, it ends.
 */
#include "game/content/RangeAmbience.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

void RangeAmbience::onStart() { startRoutine(loop(), "loop"); }

eng::Routine RangeAmbience::loop() {
    co_await eng::waitGameSeconds(eng::Random::range(0.5f, minGap));
    while (!effect.empty()) {
        eng::Templates::spawn(effect, transform().position());
        co_await eng::waitGameSeconds(eng::Random::range(minGap, maxGap));
    }
}
