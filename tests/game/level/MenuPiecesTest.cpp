// The level flow's small menu pieces: the first-run level unlock, the rifle panels' lock buttons, and the
// start-up splash that a key or a tap ends early.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/content/Content.h"
#include "game/level/LevelIconController.h"
#include "game/level/UnlockWeapons.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::PreferenceStore;
constexpr float kFrame = 1.f / 60.f;

class MenuPieces : public HeadlessFixture {
  protected:
    MenuPieces() : HeadlessFixture(kFrame) {
        useMemoryStore();
        useInput();
    }
    eng::Scene* scene = &engine.scene();
};

// With an empty store the controller writes level 1 and takes it as n. With 6 already stored it
// reads 6 and leaves the key alone, so progress survives later visits.
TEST_F(MenuPieces, LevelOneIsUnlockedOnTheFirstRunOnly) {
    auto& first = scene->createObject("Icons").addComponent<LevelIconController>();
    engine.frame(kFrame);
    EXPECT_EQ(PreferenceStore::getInt("DeerLevelCompleted"), 1);
    EXPECT_EQ(first.n, 1);
    PreferenceStore::setInt("DeerLevelCompleted", 6);
    auto& later = scene->createObject("Icons").addComponent<LevelIconController>();
    // Cleared so that the 6 looked for below can't come from the first controller's lines.
    eng::Log::clear();
    engine.frame(kFrame);
    EXPECT_EQ(later.n, 6);
    EXPECT_EQ(PreferenceStore::getInt("DeerLevelCompleted"), 6);
    EXPECT_TRUE(eng::Log::contains("6"));
}

TEST_F(MenuPieces, ALockButtonOpensItsPanelOnceTheRifleIsOwned) {
    struct Case {
        const char* panel;
        bool owned;    // the panel's key holds "Unlocked"
        bool unlocked; // what the lock does
    };
    for (const Case c : {Case{"3", true, true}, Case{"4", false, false}, Case{"Shop", true, false}}) {
        eng::Object& panel = scene->createObject(c.panel);
        eng::Object& select = scene->createObject("Select", &panel);
        // The select button starts unusable, so a true reading after the frame can be the lock's
        // doing.
        select.addComponent<eng::Button>().interactable = false;
        eng::Object& lock = scene->createObject("Lock", &panel);
        auto& img = lock.addComponent<eng::UIImage>();
        auto& lockButton = lock.addComponent<eng::Button>();
        lock.addComponent<UnlockWeapons>().select = &select;
        // The panel's own name is the store key. The Shop row writes no key, so its lock finds no
        // ownership and stays in place.
        if (c.owned && std::string(c.panel) != "Shop") PreferenceStore::setString(c.panel, "Unlocked");
        engine.frame(kFrame);
        EXPECT_EQ(select.getComponent<eng::Button>()->interactable, c.unlocked) << c.panel;
        EXPECT_EQ(lockButton.interactable, !c.unlocked) << c.panel;
        EXPECT_EQ(img.enabled(), !c.unlocked) << c.panel;
        EXPECT_TRUE(eng::Log::contains(std::string("UnlockGunNameis") + c.panel));
    }
}

// This lock has no image, button or select object, and it still has to run and log.
TEST_F(MenuPieces, TheLockLogsOwnershipWhenItChanges) {
    eng::Object& panel = scene->createObject("2");
    eng::Object& lock = scene->createObject("Lock", &panel);
    lock.addComponent<UnlockWeapons>();
    // Five frames but one line expected: the lock logs when ownership differs from what it last
    // saw, not on each frame.
    engine.runFrames(5, kFrame);
    EXPECT_EQ(eng::Log::count("UnlockGunislocked"), 1);
    // Written while the lock is already running, so it must read the store again after its start
    // to notice.
    PreferenceStore::setString("2", "Unlocked");
    engine.runFrames(5, kFrame);
    EXPECT_EQ(eng::Log::count("UnlockGunisUnlocked"), 1);
}

TEST_F(MenuPieces, TheSplashOpensTheMenuOnAKeyOrATapOrInTime) {
    game::registerContent();
    struct Case {
        const char* how;
        int frames; // at most, to the menu
    };
    // The frame counts are upper limits. A key or tap has three frames to reach the menu, while
    // waiting takes between 100 and 130 frames, about 1.7 to 2.2 seconds.
    for (const Case c : {Case{"key", 3}, Case{"tap", 3}, Case{"wait", 130}}) {
        ASSERT_TRUE(engine.loadSceneNow(game::kStartupSceneIndex));
        engine.frame(kFrame);
        if (std::string(c.how) == "key") eng::ScriptedInput::pressKey(eng::Key::Space);
        // Finger 2 rather than 0, so the splash has to accept a touch whatever its finger number.
        if (std::string(c.how) == "tap") eng::ScriptedInput::touchDown(2, eng::Vec2(100, 100));
        int n = 0;
        // The cap of 200 frames ends the loop if the menu never comes, and the limit check below
        // then fails instead of the test hanging.
        while (engine.scene().buildIndex() != game::kMenuSceneIndex && n < 200) {
            engine.frame(kFrame);
            ++n;
        }
        // Lifts the finger so the touch doesn't carry over into the next round. The other two
        // rounds have nothing to lift.
        eng::ScriptedInput::touchLift(2);
        EXPECT_LE(n, c.frames) << c.how;
        // The lower bound keeps the waiting round honest: a splash that left at once would pass
        // the upper limit alone.
        EXPECT_GE(n, std::string(c.how) == "wait" ? 100 : 1) << c.how;
    }
}

} // namespace
