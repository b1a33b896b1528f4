// What the store does with a file it can't fully use: which files are set aside (only damaged ones), which
// values load, what the player is told, and that the writes kept meanwhile reach the file once it is usable.
#include "StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/store/PreferenceStore.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>
#include <unistd.h>

using eng::Log;
using eng::Notices;
using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// A second program holding the file: a connection of its own with a transaction open.
struct Holder {
    // Null while nothing is held, which is what makes release() harmless to repeat.
    sqlite3* db = nullptr;
    void hold(const std::string& file, const char* sql) {
        sqlite3_open(file.c_str(), &db);
        // The transaction stays open after this returns, and with it the lock, until release()
        // rolls it back.
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    void release() {
        // A case, TearDown and the destructor may all call this on the same holder, so a second
        // call must do nothing.
        if (!db) return;
        // Rolling back rather than committing leaves the file's contents as they were before the
        // hold.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Holder() { release(); }
};

std::string readAll(const std::string& path) {
    // A file that can't be opened reads as an empty string, with no failure reported.
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// The members are public because the case lambdas reach them through a StoreFailureTest reference,
// which protected access would not allow from a derived test class.
class StoreFailureTest : public ::testing::Test {
  public:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        dir = fs::temp_directory_path() /
              fs::path("longshot-storefail-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        cleanUp();
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
    }
    void TearDown() override {
        // The lock goes first so that closing the store isn't held up by it, and the files are
        // removed last, when no connection has them open.
        holder.release();
        PreferenceStore::close();
        cleanUp();
    }
    void cleanUp() {
        if (!fs::exists(dir)) return;
        // Write permission comes back before anything else, first on the folder and then on its
        // entries, because a read-only folder would refuse the removal below.
        storetest::setReadOnly(dir, false);
        for (auto& e : fs::directory_iterator(dir))
            storetest::setReadOnly(e.path(), false);
        // The unmount has to precede remove_all, since a folder that is still a mount point can't
        // be removed.
        if (mounted) storetest::unmount(dir);
        mounted = false;
        fs::remove_all(dir);
    }
    // A healthy store holding 1500 coins, closed.
    void seed() {
        PreferenceStore::open(file);
        PreferenceStore::setInt("Coins", 1500);
        PreferenceStore::setString("Music", "On");
        PreferenceStore::close();
        // Messages from the seeding are dropped, so later counts cover just the case's own open
        // and writes.
        Log::clear();
    }
    int setAsideFiles() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) ++n;
        return n;
    }
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            names.insert(e.path().filename().string());
        return names;
    }
    // Closing and reopening makes the value come from the file and not from what the running store
    // remembers. A missing key gives -1, which no case expects. The store is left open.
    int coinsOnDisk() {
        PreferenceStore::close();
        PreferenceStore::open(file);
        return PreferenceStore::getInt("Coins", -1);
    }

    fs::path dir;
    std::string file;
    Holder holder;
    bool mounted = false;
};

// One row of the table test: how to spoil the file, how to make it usable again, and what the
// store should show in between. A null release marks the damaged files, where the fresh
// replacement can be written at once and nothing has to be undone.
struct OpenCase {
    const char* name;
    std::function<bool(StoreFailureTest&)> arrange; // false: this machine can't make the case
    std::function<void(StoreFailureTest&)> release; // makes the file usable again
    int coinsRead;                                  // what the store reads after opening
    bool readsFile;                                 // path() names the file (read-only or writable)
    const char* notice;                             // after a write; empty: progress is being saved
    int setAside;                                   // files moved to ".damaged-…"
    bool leavesWal = false;                         // the WAL files SQLite could not remove on a full disk
};

TEST_F(StoreFailureTest, OpenErrorsKeepTheFileUnlessItIsDamaged) {
    auto writeBytes = [](const std::string& path, std::streamoff at, const std::string& bytes) {
        // Opening for both reading and writing overwrites bytes in place; output alone would cut
        // the file to nothing first.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f << bytes;
    };
    const OpenCase cases[] = {
        {"not a database",
         [&](StoreFailureTest& t) {
             std::ofstream(t.file, std::ios::binary | std::ios::trunc) << "a shopping list, not a database";
             return true;
         },
         nullptr, 0, true, "", 1},
        {"corrupt page",
         [&](StoreFailureTest& t) {
             t.seed();
             // With SQLite's usual pages of 4096 bytes this offset is the start of page 2. The
             // header in page 1 stays intact, so the file still looks like a database until the
             // table is read.
             writeBytes(t.file, 4096, std::string(200, '\xA5')); // the table's page
             return true;
         },
         nullptr, 0, true, "", 1},
        {"read-only file", [](StoreFailureTest& t) { return t.seed(), storetest::setReadOnly(t.file, true); },
         [](StoreFailureTest& t) { storetest::setReadOnly(t.file, false); }, 1500, true,
         "Progress can't be saved: the progress file is read-only", 0},
        {"read-only folder",
         [](StoreFailureTest& t) { return t.seed(), storetest::setReadOnly(t.dir, true); },
         [](StoreFailureTest& t) { storetest::setReadOnly(t.dir, false); }, 1500, true,
         "Progress can't be saved: the progress folder is read-only", 0},
        {"locked by another program",
         [](StoreFailureTest& t) {
             t.seed();
             // The UPDATE writes Coins back to itself: the transaction contains a real write, yet
             // the value stays 1500.
             t.holder.hold(t.file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "UPDATE prefs SET ivalue = ivalue WHERE key = 'Coins'");
             return true;
         },
         [](StoreFailureTest& t) { t.holder.release(); }, 1500, true,
         "Progress can't be saved: another program is using the progress file", 0},
        {"busy: another program is writing",
         [](StoreFailureTest& t) {
             t.seed();
             // BEGIN IMMEDIATE takes the write lock but still lets others read, a milder hold than
             // the exclusive one in the case above.
             t.holder.hold(t.file, "BEGIN IMMEDIATE");
             return true;
         },
         [](StoreFailureTest& t) { t.holder.release(); }, 1500, true,
         "Progress can't be saved: another program is using the progress file", 0},
        {"full disk",
         [](StoreFailureTest& t) {
             // The disk is mounted before seeding, because mounting over the folder would hide
             // files already in it. The result is kept in mounted so that cleanUp knows to
             // unmount.
             if (!(t.mounted = storetest::mountTinyDisk(t.dir, 256))) return false;
             t.seed();
             // The filler comes after seed(), which needs free space of its own.
             storetest::fillDisk(t.dir / "filler");
             return true;
         },
         [](StoreFailureTest& t) { fs::remove(t.dir / "filler"); }, 1500, true,
         "Progress can't be saved: the disk is full", 0, true},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the fixture once for the whole test, so each case rebuilds it by
        // hand. The test name is the same throughout, and so is the folder, which must be emptied
        // between cases.
        TearDown();
        SetUp();
        if (!c.arrange(*this)) {
            std::printf("skipped '%s': this machine can't make it\n", c.name);
            continue;
        }
        // Both snapshots are taken after the case is arranged, so its own files, such as the disk
        // filler, don't count as new.
        const std::string before = readAll(file);
        const std::set<std::string> listed = listing();
        PreferenceStore::open(file);
        // Damaged files are left out, as they are moved away and a new database stands in their
        // place.
        if (c.setAside == 0) {
            EXPECT_EQ(readAll(file), before) << "the file is kept as it was";
            // Nothing new beside it either: a read-only WAL file left behind would block writes for good.
            std::set<std::string> now = listing();
            if (c.leavesWal) now.erase("progress.db-wal"), now.erase("progress.db-shm");
            EXPECT_EQ(now, listed);
        }
        EXPECT_EQ(PreferenceStore::getInt("Coins"), c.coinsRead);
        EXPECT_EQ(PreferenceStore::path(), c.readsFile ? file : std::string(":memory:"));
        EXPECT_EQ(setAsideFiles(), c.setAside);
        EXPECT_TRUE(fs::is_regular_file(file));

        // A change made now is kept for the run, and lands on the stored value once the file is usable.
        PreferenceStore::update(
            [](PreferenceStore::Edit& e) { return e.setInt("Coins", e.getInt("Coins") + 100), 0; });
        // The run sees its change whether or not it was saved: 1500 becomes 1600, and 0 in a
        // replaced database becomes 100.
        EXPECT_EQ(PreferenceStore::getInt("Coins"), c.coinsRead + 100);
        EXPECT_EQ(Notices::of("store"), c.notice);
        EXPECT_EQ(PreferenceStore::saved(), c.release == nullptr);
        if (c.release) {
            EXPECT_EQ(Log::count(c.notice), 1) << "said once, however often it fails";
            c.release(*this);
            // The flush applies the kept edit to the stored value, 1500 + 100 = 1600, and clears
            // the notice.
            EXPECT_TRUE(PreferenceStore::flush());
            EXPECT_TRUE(PreferenceStore::saved());
            EXPECT_EQ(Notices::of("store"), "");
            EXPECT_EQ(PreferenceStore::getInt("Coins"), 1600);
        }
        // Checked once more through a reopen: 1600 where the old file survived, 100 where a fresh
        // one replaced it.
        EXPECT_EQ(coinsOnDisk(), c.release ? 1600 : 100);
    }
}

TEST_F(StoreFailureTest, AFolderAtTheStoresPathIsLeftAloneAndPlayGoesOnInMemory) {
    // Creates a folder under the very name the database file should have.
    fs::create_directories(file);
    PreferenceStore::open(file);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(setAsideFiles(), 0);
    EXPECT_EQ(PreferenceStore::path(), ":memory:");
    EXPECT_TRUE(Log::contains("is a folder, not a file"));
    EXPECT_EQ(Notices::of("store"), "Progress can't be saved: a folder is in the way of the progress file");
    PreferenceStore::setInt("Coins", 500);
    EXPECT_EQ(PreferenceStore::getInt("Coins"), 500);
    // A flush with no usable file reports false; values held in memory don't count as saved.
    EXPECT_FALSE(PreferenceStore::flush());
    EXPECT_FALSE(PreferenceStore::saved());
}

} // namespace
