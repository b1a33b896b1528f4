/*
 * Collects what a run did in static counters and formats it as one line. startLevel clears the
 * per-level values, play raises them, and summary joins them with the kills, coins, outcome and
 * state hash read at the moment of the call. The seed is left alone by startLevel, since it
 * belongs to the whole run.
 */
#include "game/level/RunReport.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/StateHash.h"
#include "game/level/StoreKeys.h"
#include "game/level/Timer.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/camerSlowMo.h"

#include <fmt/format.h>

std::string RunReport::outcome() {
    GUIManager* gui = GUIManager::Instance;
    if (!gui) return "unfinished";
    // The level-complete panel is tested first, so it wins if both outcome panels are active.
    if (auto* p = gui->levelCompletePanel.get(); p && p->activeSelf()) return "won";
    if (auto* p = gui->gameOverPanel.get(); p && p->activeSelf())
        return Timer::timeOver ? "lost-time" : "lost-death";
    return "unfinished";
}

void RunReport::startLevel(int levelNumber, int coins) {
    level = levelNumber;
    started = true;
    shots = hitsHead = hitsBody = hitsLeg = 0;
    coinsBefore = coins;
    cinematic = false;
    // Both flags have to be cleared, because summary prints "yes" when either one is set.
    camerSlowMo::cinematicPlayed = false;
}

std::string RunReport::summary(double realSeconds) {
    // Kills are the starting count less the animals left: 5 at the start and 2 remaining give 3.
    // Before the animals are activated, or without a GameManager, the result is 0, and a negative
    // difference is raised to 0.
    const int kills = std::max(
        0, GameManager::levelsActivated
               ? GameManager::Instance ? GameManager::Instance->startdeerscounr - GameManager::deers : 0
               : 0);
    const double gameTime = eng::Engine::exists() ? eng::Time::timeSinceLevelLoad() : 0.0;
    // The balance the file holds, not the one this run meant to write; without a readable file, the run's
    // own.
    using eng::PreferenceStore;
    const int coinsAfter = PreferenceStore::storedInt(game::keys::Coins, 0)
                               .value_or(PreferenceStore::getInt(game::keys::Coins, 0));
    return fmt::format(
        "result: level={} outcome={} game_time={:.2f} real_time={:.2f} shots={} hits_head={} "
        "hits_body={} hits_leg={} kills={} coins_before={} coins_after={} cinematic={} saved={} seed={} "
        "state_hash={:016x} tutorial={}",
        level, outcome(), gameTime, realSeconds, shots, hitsHead, hitsBody, hitsLeg, kills, coinsBefore,
        coinsAfter, cinematic || camerSlowMo::cinematicPlayed ? "yes" : "no",
        PreferenceStore::saved() ? "yes" : "no", seed, StateHash::compute(), TutorialHandler::result());
}
