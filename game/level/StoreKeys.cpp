/*
 * Keeps the rules for the progress store: which keys exist, how rifle numbers map to key names,
 * and how coins, score, unlocks and purchases change. Each change runs as an edit passed to
 * PreferenceStore::update, so the check and the write see the same stored values. The small
 * helpers addTo and raiseCompleted work on an open edit, which lets several changes share one
 * transaction.
 */
#include "game/level/StoreKeys.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <climits>
#include <ctime>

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

std::string ownershipKey(int rifle) {
    // An empty string stands for "no such key"; isOwned and buyRifle both test for it before using
    // the key.
    return rifle >= 2 && rifle <= kRifleCount ? std::to_string(rifle) : std::string();
}

bool isOwned(int rifle) {
    if (rifle == 1) return true;
    std::string key = ownershipKey(rifle);
    return !key.empty() && PreferenceStore::getString(key) == Unlocked;
}

namespace {

// Rows that give no range keep the full int range from KeyEntry. The attachment and ownership rows
// are spelled out for four rifles, so raising kRifleCount also needs new rows for the keys that
// attachmentKey and ownershipKey would then produce.
constexpr KeyEntry kCatalogue[] = {
    {Coins, true, 0, INT_MAX},
    {DeerLevelCompleted, true, 1, kLevelCount},
    {StartDeerlevel, true},
    {Sniper, true},
    {TotalScore, true, 0, INT_MAX},
    {TutorialLevel, true, 0, 1},
    {"Scope", true, 0, 4},
    {"Scope1", true, 0, 4},
    {"Scope2", true, 0, 4},
    {"Scope3", true, 0, 4},
    {"Muzzle", true, 0, 4},
    {"Muzzle1", true, 0, 4},
    {"Muzzle2", true, 0, 4},
    {"Muzzle3", true, 0, 4},
    {"bodycolor", true, 0, 4},
    {"bodycolor1", true, 0, 4},
    {"bodycolor2", true, 0, 4},
    {"bodycolor3", true, 0, 4},
    {Level, true},
    {BonusDate, true, 0, 99991231},
    {"2", false},
    {"3", false},
    {"4", false},
    {Music, false},
    {QualityLevel, false},
    {KillCam, false},
    {LookSensitivity, true, 1, 1000},
    {LookSensitivityZoomed, true, 1, 300},
    {InvertY, true, 0, 1},
    {PadLookSpeed, true, 1, 720},
    {PadDeadZone, true, 0, 90},
    {TouchLeftHanded, true, 0, 1},
    {SubtitlesOn, true, 0, 1},
    {"BindFire1", false},
    {"BindFire2", false},
    {"BindAim", false},
    {"BindJump", false},
    {"BindCrouch", false},
    {"BindReload", false},
    {"BindMelee", false},
    {"BindThrowGrenade", false},
    {"BindInventory", false},
};

// The edits below run inside one store transaction on the stored values; they may run again on a retry, so
// they capture by value and touch nothing but the edit.
int addTo(PreferenceStore::Edit& e, int amount, std::string_view key = Coins) {
    // The sum is formed in a wider type because int could overflow: INT_MAX plus 500 is held
    // exactly here and then cut back to INT_MAX. A negative amount larger than the balance ends at
    // 0.
    long long sum = (long long)e.getInt(key, 0) + amount;
    if (sum > INT_MAX) sum = INT_MAX;
    if (sum < 0) sum = 0;
    e.setInt(key, int(sum));
    return int(sum);
}

int raiseCompleted(PreferenceStore::Edit& e) {
    int completed = e.getInt(DeerLevelCompleted, 1);
    int started = e.getInt(StartDeerlevel, 1);
    // With level 3 started and 3 unlocked, level 4 opens. Replaying level 2 with 5 unlocked
    // changes nothing, since 5 is above 2. With level 12 started and 11 unlocked, the next number
    // would be 13 and is held at 12.
    if (completed <= started && completed <= kLevelCount - 1) {
        completed = started + 1 > kLevelCount ? kLevelCount : started + 1;
        e.setInt(DeerLevelCompleted, completed);
    }
    return completed;
}

} // namespace

std::span<const KeyEntry> catalogue() { return kCatalogue; }

void declareKeys() {
    for (const KeyEntry& k : kCatalogue) {
        if (k.integer)
            PreferenceStore::declareInt(k.key, k.minValue, k.maxValue);
        else
            PreferenceStore::declareText(k.key);
    }
}

int addCoins(int amount) {
    return PreferenceStore::update([amount](PreferenceStore::Edit& e) { return addTo(e, amount); });
}

int addTotalScore(int points) {
    return PreferenceStore::update(
        [points](PreferenceStore::Edit& e) { return addTo(e, points, TotalScore); });
}

bool spendCoins(int price) {
    // A negative price would pass the balance test and add coins when subtracted, so it is refused
    // before the store is touched.
    if (price < 0) return false;
    return PreferenceStore::update([price](PreferenceStore::Edit& e) {
               int balance = e.getInt(Coins, 0);
               if (balance < price) return 0;
               e.setInt(Coins, balance - price);
               return 1;
           }) != 0;
}

RifleSale buyRifle(int rifle, int price) {
    const std::string key = ownershipKey(rifle);
    if (key.empty() || price < 0) return RifleSale::NotForSale;
    // The edit returns an int, so the sale result travels through the store as a number and is
    // cast back here. The key is captured by value, which keeps it valid if the edit runs again.
    return RifleSale(PreferenceStore::update([key, price](PreferenceStore::Edit& e) {
        // Ownership is tested before the balance, so an owner with too few coins gets AlreadyOwned
        // and not TooPoor.
        if (e.getString(key) == Unlocked) return int(RifleSale::AlreadyOwned);
        const int balance = e.getInt(Coins, 0);
        if (balance < price) return int(RifleSale::TooPoor);
        e.setInt(Coins, balance - price);
        e.setString(key, Unlocked);
        return int(RifleSale::Bought);
    }));
}

bool claimDailyBonus(int today, int amount) {
    if (today < 10000101 || today > 99991231) return false;
    return PreferenceStore::update([today, amount](PreferenceStore::Edit& e) {
               // A missing entry reads as 0, which the range check above keeps apart from any
               // accepted day, so the first claim is paid.
               if (e.getInt(BonusDate, 0) == today) return 0;
               e.setInt(BonusDate, today);
               addTo(e, amount);
               return 1;
           }) != 0;
}

int calendarDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: the values 100, 0 and 5 give 2000 * 10000 + 1 *
    // 100 + 5 = 20000105.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int recordLevelFinished() { return PreferenceStore::update(raiseCompleted); }

void rewardLevelComplete() {
    // Both helpers act on the same edit. The returned 0 only satisfies the int result of the edit
    // and is ignored.
    PreferenceStore::update([](PreferenceStore::Edit& e) {
        addTo(e, kLevelCompleteReward);
        raiseCompleted(e);
        return 0;
    });
}

} // namespace game::keys
