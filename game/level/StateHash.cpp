/*
 * Feeds the stored coins, the level counters and then the scene's animals and physics bodies into
 * one digest. The order of the add calls is part of the result, so reordering or inserting one
 * changes the value for the same state.
 */
#include "game/level/StateHash.h"

#include "engine/core/Digest.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GameManager.h"
#include "game/level/StoreKeys.h"
#include "game/level/Timer.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Enemy.h"

namespace {

// Also passed with the time values, where the same step means a millisecond.
constexpr double kMillimetre = 1e-3;

} // namespace

uint64_t StateHash::compute() {
    eng::Digest d;
    d.add(int64_t(eng::PreferenceStore::getInt(game::keys::Coins, 0)));
    d.add(int64_t(GameManager::deers));
    d.add(double(Timer::timeLeft), kMillimetre);
    // Without an engine there is no scene to walk, so the digest covers only the coins, the animal
    // counter and the countdown.
    if (!eng::Engine::exists()) return d.value();
    eng::Engine& e = eng::Engine::get();
    d.add(e.scene().name());
    d.add(int64_t(e.time().frameCount));
    d.add(e.time().time, kMillimetre);
    // The scene's own object order (creation order), never addresses or hashed containers.
    for (const auto& owned : e.scene().objects()) {
        const eng::Object& o = *owned;
        const auto* health = o.getComponent<DamageManager>();
        // Any one of the three components marks an animal, so one without health still contributes
        // its name, activity and position.
        const bool animal = health || o.getComponent<DeerMovement>() || o.getComponent<Enemy>();
        const auto* body = o.getComponent<eng::Rigidbody>();
        if (!animal && !body) continue;
        d.add(o.name());
        d.add(int64_t(o.activeInHierarchy()));
        d.add(o.transform().position(), kMillimetre);
        if (health) d.add(int64_t(health->hp));
        if (body) d.add(body->velocity(), kMillimetre);
    }
    return d.value();
}
