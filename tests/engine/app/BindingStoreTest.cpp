// Rebindings kept in the preference store: stored and applied on the next start, damaged rows left at the
// default, and a reset that clears both the table and the rows.
#include "engine/app/BindingStore.h"

#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/store/PreferenceStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using eng::BindingStore;
using eng::InputBindings;
using eng::Key;
using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// Every test gets its own preference file in the temporary directory, named after the process id
// so that test processes running at once don't share one. The bindings table and the preference
// store are reached through static calls and outlive a test, so both SetUp and TearDown put the
// table back to its defaults.
class BindingStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Log::clear();
        InputBindings::restoreDefaults();
        file = (fs::temp_directory_path() / ("longshot-bindings-" + std::to_string(::getpid()) + ".db"))
                   .string();
        // A file left behind by an earlier process with the same id would otherwise bring its rows
        // into this test.
        fs::remove(file);
        PreferenceStore::open(file);
    }
    void TearDown() override {
        PreferenceStore::close();
        fs::remove(file);
        InputBindings::restoreDefaults();
    }
    // Stands in for a new process: the table goes back to defaults while the file stays, so only
    // what was really stored can return. It doesn't call load(); the tests do that themselves.
    void restart() {
        PreferenceStore::close();
        InputBindings::restoreDefaults();
        PreferenceStore::open(file);
    }
    std::string file;
    // The prefix goes in front of the button name to make the row's key, so "Fire1" is kept under
    // "BindFire1".
    BindingStore store{"Bind"};
};

TEST_F(BindingStoreTest, ARebindingIsStoredAndComesBackOnTheNextStart) {
    // Space is already Jump's default key. The call reports the other button but takes nothing
    // from it, which is why Jump still reads "Space" at the end.
    auto clash = store.rebind("Fire1", Key::Space);
    ASSERT_EQ(clash.size(), 1u);
    EXPECT_EQ(clash[0], eng::Name("Jump"));
    EXPECT_EQ(PreferenceStore::getString("BindFire1"), "Space");
    restart();
    EXPECT_EQ(InputBindings::keysText("Fire1"), "MouseLeft");
    EXPECT_EQ(store.load(), 1);
    EXPECT_EQ(InputBindings::keysText("Fire1"), "Space");
    EXPECT_EQ(InputBindings::keysText("Jump"), "Space");
}

TEST_F(BindingStoreTest, ADamagedRowKeepsTheDefaultAndSaysSo) {
    PreferenceStore::setString("BindReload", "R,NotAKey");
    PreferenceStore::setString("BindJump", "J");
    // One unknown key name spoils the whole row. Reload would read "R" either way, so it is the
    // count of 1, for Jump alone, that shows its row was not applied in part.
    EXPECT_EQ(store.load(), 1);
    EXPECT_EQ(InputBindings::keysText("Reload"), "R");
    EXPECT_EQ(InputBindings::keysText("Jump"), "J");
    EXPECT_EQ(eng::Log::count("BindReload"), 1);
}

TEST_F(BindingStoreTest, ResetPutsTheDefaultsBackAndClearsTheRows) {
    store.rebind("Fire1", Key::E);
    store.rebind("Reload", Key::T);
    store.reset();
    EXPECT_EQ(InputBindings::keysText("Fire1"), "MouseLeft");
    EXPECT_EQ(InputBindings::keysText("Reload"), "R");
    restart();
    // Zero rows applied after a restart proves the reset reached the file and not just the table
    // in memory.
    EXPECT_EQ(store.load(), 0);
    EXPECT_EQ(InputBindings::keysText("Fire1"), "MouseLeft");
}

TEST_F(BindingStoreTest, UnknownButtonsAndNoKeyStoreNothing) {
    EXPECT_TRUE(store.rebind("Teleport", Key::E).empty());
    EXPECT_TRUE(store.rebind("Fire1", Key::None).empty());
    EXPECT_FALSE(PreferenceStore::hasKey("BindTeleport"));
    EXPECT_FALSE(PreferenceStore::hasKey("BindFire1"));
}

} // namespace
