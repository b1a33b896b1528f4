/*
 * Checks the functions that build store keys and that change level progress, coins and rifle
 * ownership. Each test starts from an empty in-memory store, sets the values it needs, calls one
 * of the functions and compares both its result and what the store then holds.
 */
#include "game/level/StoreKeys.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <climits>
#include <gtest/gtest.h>

using eng::PreferenceStore;
namespace keys = game::keys;

namespace {

class StoreKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        PreferenceStore::open(":memory:");
    }
    void TearDown() override { PreferenceStore::close(); }
};

// Rifle 1 uses the bare base name and rifle n adds n - 1, so rifle 3 gives "Scope2". Numbers
// outside 1 to 4, here 0 and 5, fall back to the bare name.
TEST_F(StoreKeysTest, AttachmentKeys) {
    struct Case {
        std::string_view base;
        int rifle;
        const char* key;
    };
    const Case cases[] = {
        {keys::Scope, 1, "Scope"},         {keys::Scope, 2, "Scope1"},   {keys::Scope, 3, "Scope2"},
        {keys::Scope, 4, "Scope3"},        {keys::Muzzle, 2, "Muzzle1"}, {keys::BodyColor, 4, "bodycolor3"},
        {keys::BodyColor, 1, "bodycolor"}, {keys::Scope, 0, "Scope"},    {keys::Scope, 5, "Scope"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys::attachmentKey(c.base, c.rifle), c.key) << c.base << " " << c.rifle;
}

// Progress moves up by one only when the level just finished equals the stored one: finishing 5 at
// 5 gives 6, while replaying 3 leaves 5. It stops at 12, and an absent key counts as 1.
TEST_F(StoreKeysTest, LevelProgress) {
    struct Case {
        int completedBefore; // 0: key absent
        int finished;
        int completedAfter;
    };
    const Case cases[] = {
        {5, 3, 5}, {5, 5, 6}, {12, 12, 12}, {11, 11, 12}, {0, 1, 2}, {1, 1, 2},
    };
    for (const auto& c : cases) {
        // Opens a fresh store for each case, as the value left by the case before would otherwise
        // stand in for an absent key.
        PreferenceStore::open(":memory:");
        if (c.completedBefore) PreferenceStore::setInt(keys::DeerLevelCompleted, c.completedBefore);
        PreferenceStore::setInt(keys::StartDeerlevel, c.finished);
        EXPECT_EQ(keys::recordLevelFinished(), c.completedAfter) << c.completedBefore << " " << c.finished;
        EXPECT_EQ(PreferenceStore::getInt(keys::DeerLevelCompleted, 1), c.completedAfter);
    }
}

TEST_F(StoreKeysTest, PurchasesNeverOverdraw) {
    PreferenceStore::setInt(keys::Coins, 1000);
    EXPECT_TRUE(keys::spendCoins(800));
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 200);
    EXPECT_FALSE(keys::spendCoins(300)); // refused before any write
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 200);
    // Subtracting a negative price would add coins, 200 - (-50) = 250, so it has to be refused.
    EXPECT_FALSE(keys::spendCoins(-50));
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 200);
}

TEST_F(StoreKeysTest, CoinChangesReadAddWrite) {
    EXPECT_EQ(keys::addCoins(500), 500); // from an absent key
    EXPECT_EQ(keys::addCoins(500), 1000);
    // Only 10 below the limit, so adding 500 would overflow an int; the sum stops at INT_MAX.
    PreferenceStore::setInt(keys::Coins, INT_MAX - 10);
    EXPECT_EQ(keys::addCoins(500), INT_MAX);
}

// The first rifle is owned with nothing stored and has an empty key. The others are owned once
// their number, such as "3", holds the Unlocked text.
TEST_F(StoreKeysTest, OwnershipKeys) {
    EXPECT_TRUE(keys::isOwned(1));
    EXPECT_FALSE(keys::isOwned(3));
    PreferenceStore::setString(keys::ownershipKey(3), keys::Unlocked);
    EXPECT_TRUE(keys::isOwned(3));
    EXPECT_EQ(PreferenceStore::getString("3"), "Unlocked");
    EXPECT_FALSE(keys::isOwned(2));
    EXPECT_EQ(keys::ownershipKey(1), "");
}

} // namespace
