// Rows an outside edit can leave in the file: of the other type than the key's declared one, outside the
// key's range, beyond 32 bits or unreadable. Each is logged once and read as the key's rules say; a write
// mends it.
#include "StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <unistd.h>

using eng::Log;
using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

class StoreRowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        // Keys of this test's own; the game declares its catalogue the same way.
        PreferenceStore::declareInt("Gold", 0, INT_MAX);
        PreferenceStore::declareInt("Stage", 1, 12);
        PreferenceStore::declareInt("Slot");
        PreferenceStore::declareText("Sound");
        dir = fs::temp_directory_path() / ("longshot-storerows-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
        PreferenceStore::open(file); // makes the table
        PreferenceStore::close();
    }
    void TearDown() override {
        PreferenceStore::close();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string file;
};

struct RowCase {
    const char* row; // kind, ivalue, svalue as SQL
    const char* key;
    bool present;       // hasKey after loading
    long long expected; // getInt (default -7) for integer keys
    const char* logged; // the one log line, or empty
};

TEST_F(StoreRowsTest, OutsideRowsReadByTheirKeysRules) {
    const RowCase cases[] = {
        {"1, NULL, 'lots'", "Gold", false, -7, "Store key 'Gold' holds a text but is an integer key"},
        {"0, -40, NULL", "Gold", true, 0, "Store key 'Gold' holds -40, outside 0..2147483647; it reads as 0"},
        {"0, 5000000000, NULL", "Gold", true, INT_MAX, "holds 5000000000, outside 0..2147483647"},
        {"0, 40, NULL", "Stage", true, 12, "Store key 'Stage' holds 40, outside 1..12; it reads as 12"},
        {"0, -3, NULL", "Stage", true, 1, "outside 1..12; it reads as 1"},
        {"0, -5000000000, NULL", "Slot", true, INT_MIN, "holds -5000000000"},
        {"0, 77, NULL", "Slot", true, 77, ""},
        {"0, 'abc', NULL", "Slot", false, -7, "Store key 'Slot' holds a row that can't be read"},
        {"0, 12.5, NULL", "Slot", false, -7, "holds a row that can't be read"},
        {"0, 3, NULL", "Sound", false, -7, "Store key 'Sound' holds an integer but is a text key"},
        {"0, 4294967297, NULL", "Undeclared", true, INT_MAX, "holds 4294967297"}, // never its low bits (1)
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- " + c.row);
        storetest::execSql(file, std::string("DELETE FROM prefs; INSERT INTO prefs VALUES('") + c.key +
                                     "', " + c.row + ")");
        Log::clear();
        PreferenceStore::open(file);
        EXPECT_EQ(PreferenceStore::hasKey(c.key), c.present);
        if (std::string(c.key) != "Sound") EXPECT_EQ(PreferenceStore::getInt(c.key, -7), c.expected);
        EXPECT_EQ(PreferenceStore::getString(c.key, "none"), "none");
        if (*c.logged) {
            EXPECT_EQ(Log::count(c.logged), 1);
            EXPECT_EQ(Log::count("Store key"), 1) << "logged once";
        } else {
            EXPECT_EQ(Log::count("Store key"), 0);
        }
        PreferenceStore::close();
    }
}

TEST_F(StoreRowsTest, TheNextWriteOfTheDeclaredTypeReplacesAWrongRow) {
    storetest::execSql(file, "INSERT INTO prefs VALUES('Gold', 1, NULL, 'lots'), ('Sound', 0, 3, NULL)");
    PreferenceStore::open(file);
    // The read-modify-write reads the bad row as absent too, so the balance starts again from 0.
    PreferenceStore::update(
        [](PreferenceStore::Edit& e) { return e.setInt("Gold", e.getInt("Gold") + 500), 0; });
    PreferenceStore::setString("Sound", "Off");
    EXPECT_EQ(Log::count("holds a text but is an integer key"), 1) << "the same row is not logged again";
    PreferenceStore::close();
    Log::clear();
    PreferenceStore::open(file);
    EXPECT_EQ(PreferenceStore::getInt("Gold"), 500);
    EXPECT_EQ(PreferenceStore::getString("Sound"), "Off");
    EXPECT_EQ(Log::count("Store key"), 0);
}

TEST_F(StoreRowsTest, WritesOfADeclaredKeyKeepItsTypeAndRange) {
    PreferenceStore::open(file);
    PreferenceStore::setString("Gold", "lots");
    PreferenceStore::setInt("Sound", 1);
    PreferenceStore::setInt("Stage", 30);
    EXPECT_FALSE(PreferenceStore::hasKey("Gold"));
    EXPECT_FALSE(PreferenceStore::hasKey("Sound"));
    EXPECT_EQ(Log::count("Store key 'Gold' is an integer key; a write of a text was refused"), 1);
    EXPECT_EQ(Log::count("Store key 'Sound' is a text key; a write of an integer was refused"), 1);
    EXPECT_EQ(PreferenceStore::getInt("Stage"), 12);
    EXPECT_EQ(PreferenceStore::storedInt("Stage"), 12);
}

} // namespace
