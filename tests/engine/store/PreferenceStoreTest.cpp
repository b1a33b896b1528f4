/*
 * Takes the process-wide preference store through opening, typed reads and writes, closing and
 * reopening, either in memory or on a SQLite file in a temporary folder. The tests open the store
 * themselves, and the fixture's TearDown closes it before the folder is deleted. Whether something
 * was really saved is judged by reopening the same path or by looking through a second SQLite
 * connection. Refusals and failures are judged by the log, which SetUp empties so that counts
 * cover one test.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

using eng::Log;
using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Process id and test name together give a folder of its own to each test, even when
        // several run at the same time.
        dir = fs::temp_directory_path() /
              fs::path("longshot-store-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
    }
    void TearDown() override {
        // The store must let go of its file before the folder is removed; closing it also keeps
        // the open database from leaking into the next test.
        PreferenceStore::close();
        fs::remove_all(dir);
    }
    // Looks at the top level of the folder alone and matches the marker anywhere in the name, so
    // the rest of the name is free to vary.
    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    fs::path dir;
    std::string file;
};

TEST_F(StoreTest, MissingKeysReadTheirDefaults) {
    PreferenceStore::open(":memory:");
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 0);
    EXPECT_EQ(PreferenceStore::getInt("DeerLevelCompleted", 1), 1);
    EXPECT_EQ(PreferenceStore::getString("Music"), "");
    EXPECT_EQ(PreferenceStore::getString("2", "locked"), "locked");
    EXPECT_FALSE(PreferenceStore::hasKey("Coins"));
}

TEST_F(StoreTest, KeysAreCaseSensitiveAndKeepOneType) {
    PreferenceStore::open(":memory:");
    PreferenceStore::setInt("Coins", 700);
    PreferenceStore::setString("Music", "On");
    EXPECT_FALSE(PreferenceStore::hasKey("coins"));
    // The default of -1 shows that the lower-case key is really absent; it would read 700 if case
    // were ignored.
    EXPECT_EQ(PreferenceStore::getInt("coins", -1), -1);

    PreferenceStore::setString("Coins", "lots"); // refused: Coins is an integer key
    PreferenceStore::setInt("Music", 3);         // refused: Music is a text key
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 700);
    EXPECT_EQ(PreferenceStore::getString("Music"), "On");
    // A refused write leaves the old value in place and is logged once, naming the key, the type
    // it holds and the type that was offered.
    EXPECT_EQ(Log::count("Store key 'Coins' holds an integer; a write of a text was refused"), 1);
    EXPECT_EQ(Log::count("Store key 'Music' holds a text; a write of an integer was refused"), 1);
    // Reading with the other type's call gives the default rather than a converted value.
    EXPECT_EQ(PreferenceStore::getString("Coins", "none"), "none");
    EXPECT_EQ(PreferenceStore::getInt("Music", 9), 9);
}

TEST_F(StoreTest, EveryWriteIsOnDiskBeforeTheCallReturns) {
    PreferenceStore::open(file);
    PreferenceStore::setInt("Coins", 1500);
    PreferenceStore::setString("3", "Unlocked");

    // A second connection sees the rows while the store is still open.
    sqlite3* db = nullptr;
    // The connection is read-only, so it can't alter what it checks. SQLite shows other
    // connections committed rows only, so finding 1500 here means the write was committed, not
    // left in an open transaction.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = 'Coins'", -1, &q, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 1500);
    sqlite3_finalize(q);
    sqlite3_close(db);

    PreferenceStore::close();
    PreferenceStore::open(file);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 1500);
    EXPECT_EQ(PreferenceStore::getString("3"), "Unlocked");
    EXPECT_TRUE(PreferenceStore::hasKey("3"));
}

TEST_F(StoreTest, KeysAndValuesAreStoredVerbatim) {
    // Quotes and SQL in keys and values must round-trip as plain text.
    const std::string key = "x'); DROP TABLE prefs; --";
    const std::string value = "it's \"quoted\"\nand multi-line ü";
    PreferenceStore::open(file);
    PreferenceStore::setString(key, value);
    // The empty string is a key like the others, and negative numbers must survive the reopen too.
    PreferenceStore::setInt("", -5);
    PreferenceStore::close();
    PreferenceStore::open(file);
    EXPECT_EQ(PreferenceStore::getString(key), value);
    EXPECT_EQ(PreferenceStore::getInt(""), -5);
}

TEST_F(StoreTest, DamagedFileIsSetAsideAndReplaced) {
    {
        // The inner block closes the stream, so the bytes are in the file before the store opens
        // it.
        std::ofstream f(file, std::ios::binary);
        f << "this is not a database, just the wreck of one";
    }
    PreferenceStore::open(file);
    EXPECT_EQ(Log::count("could not be used"), 1);
    auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream kept(aside[0], std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content, "this is not a database, just the wreck of one"); // nothing deleted

    // The fresh store works and persists.
    EXPECT_EQ(PreferenceStore::path(), file);
    PreferenceStore::setInt("Coins", 42);
    PreferenceStore::close();
    PreferenceStore::open(file);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 42);
    EXPECT_EQ(Log::count("could not be used"), 1); // reported once, not again on the healthy reopen
}

TEST_F(StoreTest, UnusablePathFallsBackToMemory) {
    // The store's folder is a plain file, so no database can ever be created there.
    { std::ofstream(dir / "notafolder") << "x"; }
    PreferenceStore::open((dir / "notafolder" / "progress.db").string());
    EXPECT_EQ(PreferenceStore::path(), ":memory:");
    EXPECT_TRUE(Log::contains("Progress can't be saved: the progress file can't be opened"));
    // The fallback still accepts writes and reads them back for the rest of the run.
    PreferenceStore::setInt("Coins", 7);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 7);
}

TEST_F(StoreTest, DefaultPathFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards old is
    // only compared with null, which tells a variable that was unset from one that was set but
    // empty.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(PreferenceStore::defaultPath(), (dir / "longshot" / "progress.db").string());
    PreferenceStore::open();
    PreferenceStore::setInt("Sniper", 2);
    // SetUp made an empty folder, so open() without a path had to create the longshot folder as
    // well as the file.
    EXPECT_TRUE(fs::exists(dir / "longshot" / "progress.db"));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

} // namespace
