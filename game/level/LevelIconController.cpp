/*
 * Turns a missing or zero DeerLevelCompleted into a stored 1 at start, then reads it back into n;
 * other values stay unchanged.
 */
#include "game/level/LevelIconController.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

void LevelIconController::onStart() {
    using eng::PreferenceStore;
    if (PreferenceStore::getInt(game::keys::DeerLevelCompleted, 0) == 0)
        PreferenceStore::setInt(game::keys::DeerLevelCompleted, 1);
    n = PreferenceStore::getInt(game::keys::DeerLevelCompleted, 1);
    eng::Log::info(std::to_string(n));
}
