// The game's key catalogue in the store: every key it writes is declared with its type and range, rows left
// by an outside edit read by those rules, and a won level's reward and unlock reach the file together or not
// at all.
#include "game/level/StoreKeys.h"

#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using eng::PreferenceStore;
namespace keys = game::keys;
namespace fs = std::filesystem;

namespace {

// Two connections work on one file: PreferenceStore, as the game uses it, and a raw SQLite handle
// that plays the outside editor or a second copy of the game.
class StoreCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Log::clear();
        keys::declareKeys();
        // The process id keeps test runs that overlap apart, and remove_all clears what an earlier
        // run with the same id may have left.
        dir = fs::temp_directory_path() / ("longshot-catalogue-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
        // Opening and closing the store once creates the prefs table, which the raw connection
        // needs before it can insert rows.
        PreferenceStore::open(file);
        PreferenceStore::close();
        sqlite3_open(file.c_str(), &other);
    }
    void TearDown() override {
        sqlite3_close(other);
        PreferenceStore::close();
        fs::remove_all(dir);
    }
    // A failed ASSERT in this helper returns from the helper only; the calling test is marked as
    // failed but goes on.
    void sql(const std::string& s) {
        ASSERT_EQ(sqlite3_exec(other, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(other);
    }
    // Returns null for an undeclared key, so callers have to check before they read the entry.
    const keys::KeyEntry* entryFor(std::string_view key) {
        auto all = keys::catalogue();
        auto it = std::find_if(all.begin(), all.end(), [&](const keys::KeyEntry& k) { return k.key == key; });
        return it == all.end() ? nullptr : &*it;
    }
    fs::path dir;
    std::string file;
    sqlite3* other = nullptr;
};

TEST_F(StoreCatalogueTest, EveryKeyTheGameBuildsIsDeclared) {
    for (std::string_view base : {keys::Scope, keys::Muzzle, keys::BodyColor})
        for (int rifle = 1; rifle <= keys::kRifleCount; ++rifle) {
            const keys::KeyEntry* k = entryFor(keys::attachmentKey(base, rifle));
            ASSERT_NE(k, nullptr) << keys::attachmentKey(base, rifle);
            EXPECT_TRUE(k->integer);
        }
    // Starts at rifle 2 because the first rifle has no ownership key. Ownership is stored as text,
    // unlike the attachment choices, which are integers.
    for (int rifle = 2; rifle <= keys::kRifleCount; ++rifle) {
        const keys::KeyEntry* k = entryFor(keys::ownershipKey(rifle));
        ASSERT_NE(k, nullptr) << rifle;
        EXPECT_FALSE(k->integer);
    }
    for (std::string_view key : {keys::Coins, keys::DeerLevelCompleted, keys::StartDeerlevel, keys::Sniper,
                                 keys::TotalScore, keys::TutorialLevel, keys::Level})
        EXPECT_TRUE(entryFor(key) && entryFor(key)->integer) << key;
    for (std::string_view key : {keys::Music, keys::QualityLevel})
        EXPECT_TRUE(entryFor(key) && !entryFor(key)->integer) << key;
}

TEST_F(StoreCatalogueTest, ARowOfTheOtherTypeReadsAbsentUntilTheNextWrite) {
    for (const keys::KeyEntry& k : keys::catalogue()) {
        const std::string key(k.key);
        SCOPED_TRACE(key);
        sql("DELETE FROM prefs");
        // The second column is the type, 1 for text and 0 for integer, followed by the integer and
        // the text value. Each key gets a row of the type it was not declared with.
        sql(k.integer ? "INSERT INTO prefs VALUES('" + key + "', 1, NULL, 'Unlocked')"
                      : "INSERT INTO prefs VALUES('" + key + "', 0, 3, NULL)");
        // Clearing the log for each key makes the count of one below cover this open and the
        // lookup alone.
        eng::Log::clear();
        PreferenceStore::open(file);
        EXPECT_FALSE(PreferenceStore::hasKey(key));
        EXPECT_EQ(eng::Log::count("Store key '" + key + "' holds"), 1);
        if (k.integer)
            PreferenceStore::setInt(key, 1);
        else
            PreferenceStore::setString(key, "On");
        // Closing and opening again makes the value come from the file, which shows that the write
        // replaced the row of the wrong type.
        PreferenceStore::close();
        PreferenceStore::open(file);
        if (k.integer)
            EXPECT_EQ(PreferenceStore::getInt(key, -1), 1);
        else
            EXPECT_EQ(PreferenceStore::getString(key), "On");
        PreferenceStore::close();
    }
}

TEST_F(StoreCatalogueTest, StoredValuesOutsideTheirRangeAreClamped) {
    struct Case {
        const char* key;
        // Wider than int so that a row can hold 1 << 33, which has to read as INT_MAX and not as
        // its low 32 bits, which are 0.
        long long stored;
        int read;
    };
    const Case cases[] = {
        {"Coins", -250, 0},
        {"Coins", 1LL << 33, INT_MAX},
        {"TotalScore", -1, 0},
        {"DeerLevelCompleted", 0, 1},
        {"DeerLevelCompleted", 99, 12},
        {"TutorialLevel", 5, 1},
        {"Scope2", 9, 4},
        {"bodycolor", -2, 0},
        // The level setup has its own answer to these (no level, the preset rifle), so they are kept.
        {"StartDeerlevel", 40, 40},
        {"Sniper", 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        sql("DELETE FROM prefs; INSERT INTO prefs VALUES('" + std::string(c.key) + "', 0, " +
            std::to_string(c.stored) + ", NULL)");
        PreferenceStore::open(file);
        // The fallback of -1 is not an expected result in any case, so a row treated as absent
        // fails here instead of passing as a clamped value.
        EXPECT_EQ(PreferenceStore::getInt(c.key, -1), c.read);
        PreferenceStore::close();
    }
}

TEST_F(StoreCatalogueTest, AWinsRewardAndUnlockLandTogether) {
    PreferenceStore::open(file);
    PreferenceStore::setInt(keys::Coins, 1500);
    PreferenceStore::setInt(keys::DeerLevelCompleted, 3);
    PreferenceStore::setInt(keys::StartDeerlevel, 3);
    // BEGIN IMMEDIATE takes SQLite's write lock, so the reward cannot reach the file until the
    // COMMIT below. Until then getInt gives the new values and storedInt the old ones from the
    // file.
    sql("BEGIN IMMEDIATE"); // another copy of the game is writing
    keys::rewardLevelComplete();
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 2000);
    EXPECT_EQ(PreferenceStore::getInt(keys::DeerLevelCompleted), 4);
    EXPECT_EQ(PreferenceStore::storedInt(keys::Coins), 1500) << "neither part is in the file yet";
    EXPECT_EQ(PreferenceStore::storedInt(keys::DeerLevelCompleted), 3);
    sql("UPDATE prefs SET ivalue = 1700 WHERE key = 'Coins'; COMMIT"); // that copy's own reward
    EXPECT_TRUE(PreferenceStore::flush());
    // The pending reward is applied as a change and not as a total: 500 is added to the other
    // copy's 1700, giving 2200. Writing the cached 2000 would have lost that copy's 200 coins.
    EXPECT_EQ(PreferenceStore::storedInt(keys::Coins), 2200);
    EXPECT_EQ(PreferenceStore::storedInt(keys::DeerLevelCompleted), 4);
}

} // namespace
