// A write that can't reach the file (another program holds its lock) is kept, shown as not saved, and retried
// at the next write, at the next scene change and at exit, each time on the values the file then holds.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneRegistry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreSync.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using eng::Log;
using eng::Notices;
using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

constexpr int kScene = 930;

int addCoins(int amount) {
    // The sum is worked out inside the edit from the value read there, so when a kept edit is run
    // again it adds to the newer value. Passing a finished sum to setInt would overwrite it
    // instead.
    return PreferenceStore::update([amount](PreferenceStore::Edit& e) {
        const int sum = e.getInt("Coins") + amount;
        e.setInt("Coins", sum);
        return sum;
    });
}

class StoreRetryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir = fs::temp_directory_path() / ("longshot-storeretry-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
        // The store opens and writes first, so the table and the row with 1000 coins exist before
        // the second connection uses them.
        PreferenceStore::open(file);
        PreferenceStore::setInt("Coins", 1000);
        sqlite3_open(file.c_str(), &other);
    }
    void TearDown() override {
        sqlite3_close(other);
        PreferenceStore::close();
        fs::remove_all(dir);
    }
    // Another program's transaction: it holds the write lock until commit.
    void otherBegins() {
        // IMMEDIATE takes the write lock now; a plain BEGIN would wait until the first write and
        // leave the store free to save.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void otherCommitsCoins(int coins) {
        // Needs otherBegins() first, as the COMMIT ends that transaction and frees the lock.
        std::string sql =
            "UPDATE prefs SET ivalue = " + std::to_string(coins) + " WHERE key = 'Coins'; COMMIT";
        ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Reads through the second connection, past any changes the store is still keeping, and gives
    // -1 when there is no row.
    int onDisk() {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(other, "SELECT ivalue FROM prefs WHERE key = 'Coins'", -1, &q, nullptr);
        int v = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        return v;
    }
    fs::path dir;
    std::string file;
    sqlite3* other = nullptr;
};

enum class RetryAt { NextWrite, SceneChange, Exit };

TEST_F(StoreRetryTest, AFailedWriteIsKeptAndLandsOnTheFreshValue) {
    for (RetryAt when : {RetryAt::NextWrite, RetryAt::SceneChange, RetryAt::Exit}) {
        SCOPED_TRACE(int(when));
        TearDown();
        SetUp();
        otherBegins();
        // The store answers 1000 + 500 = 1500 while the file still says 1000.
        EXPECT_EQ(addCoins(500), 1500); // the run sees its reward at once...
        EXPECT_FALSE(PreferenceStore::saved());
        EXPECT_EQ(PreferenceStore::failedWrites(), 1);
        EXPECT_EQ(Notices::of("store"),
                  "Progress can't be saved: another program is using the progress file");
        otherCommitsCoins(3000); // ...while the other program's own change lands first

        switch (when) {
        case RetryAt::NextWrite:
            // Writes a different key, so a change in Coins can come only from the retried edit.
            PreferenceStore::setInt("Sniper", 2);
            break;
        case RetryAt::SceneChange: {
            eng::SceneRegistry::add(kScene, "StoreRetryScene", [](eng::Scene&) {});
            eng::Engine engine;
            // StoreSync is what ties the scene change to the retry, so it must be in the engine
            // before the scene is loaded.
            engine.addSystem(std::make_unique<eng::StoreSync>());
            ASSERT_TRUE(engine.loadSceneNow(kScene));
            break;
        }
        case RetryAt::Exit:
            PreferenceStore::close();
            break;
        }
        // 3000 + 500 = 3500; replaying the earlier result would have given 1500 and lost the other
        // program's change.
        EXPECT_EQ(onDisk(), 3500) << "the kept +500 is added to what the file holds, not written over it";
        // The exit case has closed the store by now, so just the file can be checked there.
        if (when != RetryAt::Exit) {
            EXPECT_TRUE(PreferenceStore::saved());
            EXPECT_EQ(PreferenceStore::getInt("Coins"), 3500);
            EXPECT_EQ(Notices::of("store"), "");
            EXPECT_TRUE(Log::contains("Progress is being saved again"));
        }
    }
}

TEST_F(StoreRetryTest, WritesKeptInOrderUntilTheLockGoes) {
    otherBegins();
    // Two writes to Sniper with relative changes to Coins between them: replayed in order they
    // must end at 3 and at 1000 + 500 - 200 = 1300.
    PreferenceStore::setInt("Sniper", 2);
    addCoins(500);
    PreferenceStore::setInt("Sniper", 3);
    addCoins(-200);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 1300);
    EXPECT_EQ(Log::count("Progress can't be saved"), 1) << "said once, not per write";
    // A flush that fails must keep the waiting writes, since the next one, after the lock has
    // gone, is expected to save all of them.
    EXPECT_FALSE(PreferenceStore::flush());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(PreferenceStore::flush());
    EXPECT_EQ(onDisk(), 1300);
    EXPECT_EQ(PreferenceStore::storedInt("Sniper"), 3);
}

TEST_F(StoreRetryTest, WhatCantBeSavedByExitIsSaidSo) {
    otherBegins();
    addCoins(500);
    // The lock is still held, so the last attempt on closing fails too and the one kept change is
    // counted in the log.
    PreferenceStore::close();
    EXPECT_TRUE(Log::contains("1 change(s) to the progress could not be saved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // The lost +500 leaves the file at its old 1000, with no partial write.
    EXPECT_EQ(onDisk(), 1000);
}

} // namespace
