/*
 * Shows progress, owned rifles and coins from the preference store on the menu's buttons and
 * texts. onStart fills in first-run values before refresh reads them. pickRifle stores a choice
 * and refreshes; pickLevel stores the level, then loads the gameplay scene. Both check the store
 * themselves instead of relying on the buttons being disabled.
 */
#include "game/content/LevelSelect.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/RifleKinds.h"
#include "game/frontend/MenuManager.h"
#include "game/level/StoreKeys.h"

using eng::PreferenceStore;
namespace keys = game::keys;

void LevelSelect::onStart() {
    // First run: rifle 1 is chosen and level 1 is open.
    if (!PreferenceStore::hasKey(keys::Sniper)) PreferenceStore::setInt(keys::Sniper, 1);
    // A missing key and a stored 0 both become 1; other values are kept.
    if (PreferenceStore::getInt(keys::DeerLevelCompleted, 0) == 0) PreferenceStore::setInt(keys::DeerLevelCompleted, 1);
    MenuManager::nextBool = true;
    refresh();
}

void LevelSelect::refresh() {
    const int unlocked = PreferenceStore::getInt(keys::DeerLevelCompleted, 0);
    // Index 0 is level 1, so with 3 levels unlocked indices 0 to 2 respond. Null entries are
    // skipped.
    for (size_t i = 0; i < levelButtons.size(); ++i)
        if (auto* b = levelButtons[i].get()) b->interactable = int(i) + 1 <= unlocked;
    for (size_t i = 0; i < rifleButtons.size(); ++i)
        if (auto* b = rifleButtons[i].get()) b->interactable = keys::isOwned(int(i) + 1);
    if (auto* t = coins.get()) t->text = "Coins  " + std::to_string(PreferenceStore::getInt(keys::Coins, 0));
    int rifle = PreferenceStore::getInt(keys::Sniper, 1);
    const auto& all = game::rifles::kAll;
    // A stored rifle outside the table shows the first kind's name instead of indexing past the
    // end.
    if (auto* t = chosenRifle.get())
        t->text = "Rifle: " + std::string(all[size_t(rifle >= 1 && rifle <= int(all.size()) ? rifle - 1 : 0)].name);
}

void LevelSelect::pickRifle(int rifle) {
    if (!keys::isOwned(rifle)) {
        eng::Log::warningf("Rifle {} is not owned", rifle);
        return;
    }
    PreferenceStore::setInt(keys::Sniper, rifle);
    refresh();
}

void LevelSelect::pickLevel(int level) {
    if (level < 1 || level > PreferenceStore::getInt(keys::DeerLevelCompleted, 0)) {
        eng::Log::warningf("Level {} is locked", level);
        return;
    }
    PreferenceStore::setInt(keys::StartDeerlevel, level);
    eng::Engine::get().loadScene(game::kGameplaySceneIndex);
}
