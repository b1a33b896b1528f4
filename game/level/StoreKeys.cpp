#include "game/level/StoreKeys.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <climits>

namespace game::keys {

using eng::PreferenceStore;

std::string attachmentKey(std::string_view base, int rifle) {
    if (rifle < 1 || rifle > kRifleCount) {
        eng::Log::warningf("Rifle {} is outside 1..{}; using rifle 1's {} key", rifle, kRifleCount, base);
        rifle = 1;
    }
    std::string key(base);
    if (rifle > 1) key += std::to_string(rifle - 1);
    return key;
}

std::string ownershipKey(int rifle) { return rifle >= 2 && rifle <= kRifleCount ? std::to_string(rifle) : std::string(); }

bool isOwned(int rifle) {
    if (rifle == 1) return true;
    std::string key = ownershipKey(rifle);
    return !key.empty() && PreferenceStore::getString(key) == Unlocked;
}

int addCoins(int amount) {
    long long sum = (long long)PreferenceStore::getInt(Coins, 0) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < 0) sum = 0;
    PreferenceStore::setInt(Coins, int(sum));
    return int(sum);
}

bool spendCoins(int price) {
    if (price < 0) return false;
    int balance = PreferenceStore::getInt(Coins, 0);
    if (balance < price) return false;
    PreferenceStore::setInt(Coins, balance - price);
    return true;
}

int recordLevelFinished() {
    int completed = PreferenceStore::getInt(DeerLevelCompleted, 1);
    int started = PreferenceStore::getInt(StartDeerlevel, 1);
    if (completed <= started && completed <= kLevelCount - 1) {
        completed = started + 1 > kLevelCount ? kLevelCount : started + 1;
        PreferenceStore::setInt(DeerLevelCompleted, completed);
    }
    return completed;
}

} // namespace game::keys
