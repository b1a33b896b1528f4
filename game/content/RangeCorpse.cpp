/*
 * Waits `respawnAfter` game seconds from its start, then loads the running scene again by its
 * build index.
 */
#include "game/content/RangeCorpse.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

void RangeCorpse::onStart() { startRoutine(respawn(), "respawn"); }

eng::Routine RangeCorpse::respawn() {
    co_await eng::waitGameSeconds(respawnAfter);
    eng::Log::info("Range: the player is back on the firing line");
    eng::Engine::get().loadScene(eng::Engine::get().scene().buildIndex());
}
