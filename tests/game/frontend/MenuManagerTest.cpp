// The menu controller on the real menu scene: start-up from the store, the level buttons, picking a level,
// the way back from a level, and the music and graphics settings across a restart of the menu.
#include "MenuFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/frontend/SliderMenu.h"

namespace {

using eng::PreferenceStore;

// Start-up fills in the missing keys itself: rifle 1, music on and one level completed. The
// panels, level buttons and indicators then follow from those values.
TEST_F(MenuFixture, AnEmptyStoreOpensOnTheMainPanelWithLevelOneOpen) {
    MenuManager& m = openMenu();
    EXPECT_EQ(PreferenceStore::getInt("Sniper"), 1);
    EXPECT_EQ(PreferenceStore::getString("Music"), "On");
    EXPECT_EQ(PreferenceStore::getInt("DeerLevelCompleted"), 1);
    EXPECT_TRUE(shown(m.mainMenuPanel));
    EXPECT_FALSE(shown(m.weaponsPanel));
    EXPECT_FALSE(shown(m.levelSelectionPanel));
    ASSERT_EQ(m.levelsbut.size(), 12u);
    EXPECT_TRUE(m.levelsbut[0]->interactable);
    // Together with the line above, a count of one proves that level 1 is the only open level.
    EXPECT_EQ(interactableLevels(m), 1);
    EXPECT_TRUE(m.levelstext[0]->object().activeSelf());
    EXPECT_FALSE(m.levelstext[1]->object().activeSelf());
    EXPECT_EQ(m.coins->text, "0");
    EXPECT_TRUE(m.musicOn->activeSelf());
    EXPECT_FALSE(m.musicOff->activeSelf());
    EXPECT_TRUE(m.medgra->activeSelf());
    EXPECT_FALSE(m.lowgra->activeSelf());
    EXPECT_FALSE(m.highgra->activeSelf());
    EXPECT_FALSE(m.gohunt->interactable);
    EXPECT_EQ(eng::AudioListener::volume(), 1.f);
    // No range scene in this build of the game: its button stays hidden.
    EXPECT_EQ(shown(m.rangeButton), eng::SceneRegistry::indexOf("Range") >= 0);
}

// The store numbers rifles from 1 and the menu indexes them from 0, so 3 becomes index 2. Results
// are held within 0 to 3: 9 gives 3, and both 0 and -5 give 0.
TEST_F(MenuFixture, TheChosenRifleIsClampedToTheRiflesOnShow) {
    struct Case {
        int stored;
        int currentGun;
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{4, 3}, Case{9, 3}, Case{0, 0}, Case{-5, 0}}) {
        PreferenceStore::setInt("Sniper", c.stored);
        // Each case loads the scene again, since the stored rifle is read when the menu starts.
        MenuManager& m = openMenu();
        EXPECT_EQ(m.currentGun, c.currentGun) << c.stored;
        // Only the menu's index is clamped; the out-of-range number stays in the store.
        EXPECT_EQ(PreferenceStore::getInt("Sniper"), c.stored) << "an existing key is left as it is";
    }
}

// A count beyond the twelve buttons must not run past them: 20 enables 12, while 5 enables just
// the first 5.
TEST_F(MenuFixture, UnlockedLevelsAreCappedAtTwelve) {
    struct Case {
        int stored, enabled;
    };
    for (const Case c : {Case{20, 12}, Case{12, 12}, Case{5, 5}}) {
        PreferenceStore::setInt("DeerLevelCompleted", c.stored);
        const int held =
            PreferenceStore::getInt("DeerLevelCompleted"); // the store may hold it in range itself
        MenuManager& m = openMenu();
        EXPECT_EQ(interactableLevels(m), c.enabled) << c.stored;
        // The menu's own count is capped in the same way as the buttons.
        EXPECT_EQ(m.levellock, c.enabled);
        EXPECT_EQ(PreferenceStore::getInt("DeerLevelCompleted"), held) << "the menu writes nothing back";
    }
}

TEST_F(MenuFixture, PickingLevelZeroPicksLevelOne) {
    MenuManager& m = openMenu();
    // Picking level 5 first lights another glow, so the checks below also prove that the old
    // choice is cleared.
    m.PlayLevel(5);
    m.PlayLevel(0);
    EXPECT_EQ(PreferenceStore::getInt("StartDeerlevel"), 1);
    EXPECT_TRUE(eng::Log::contains("StartLevel is :1"));
    // Glows are indexed from 0, so level 1 lights index 0 and the other glows must be dark.
    for (size_t i = 0; i < m.glowslevs.size(); ++i)
        EXPECT_EQ(m.glowslevs[i]->activeSelf(), i == 0) << i;
    // The hunt button is disabled on a fresh menu and opens up only once a level has been picked.
    EXPECT_TRUE(m.gohunt->interactable);
}

// The flag works once: a menu that finds it false opens on the rifles and sets it back to true, so
// the following menu opens on the main panel.
TEST_F(MenuFixture, NextLevelOpensTheRifleSelectionAndHomeTheMainPanel) {
    // It is a static member and has to be set before the scene loads, because start-up decides on
    // the panel.
    MenuManager::nextBool = false; // as the level outcome's next-level button leaves it
    MenuManager& next = openMenu();
    EXPECT_TRUE(shown(next.weaponsPanel));
    EXPECT_FALSE(shown(next.mainMenuPanel));
    EXPECT_TRUE(shown(next.gunsspecs[size_t(next.currentGun)]));
    EXPECT_TRUE(MenuManager::nextBool);
    MenuManager& home = openMenu();
    EXPECT_TRUE(shown(home.mainMenuPanel));
    EXPECT_FALSE(shown(home.weaponsPanel));
}

TEST_F(MenuFixture, PlayThenChooseOpensTheLevelMapOnTheHighestUnlockedLevel) {
    // Seven levels open means that level 7, at index 6, should be picked without a tap on the map.
    PreferenceStore::setInt("DeerLevelCompleted", 7);
    openMenu();
    tap(*named("PlayButton"));
    MenuManager& m = *MenuManager::Instance;
    ASSERT_TRUE(shown(m.weaponsPanel));
    // Checked before the tap because named() gives null for a button that isn't showing, and the
    // tap dereferences it.
    ASSERT_NE(named("Select"), nullptr);
    tap(*named("Select"));
    EXPECT_TRUE(shown(m.levelSelectionPanel));
    EXPECT_EQ(PreferenceStore::getInt("StartDeerlevel"), 7);
    EXPECT_TRUE(m.glowslevs[6]->activeSelf());
    EXPECT_TRUE(m.gohunt->interactable);
}

// Follows the choice through the store, the listener's volume and the indicators, then through a
// menu restart, a level and back to the menu.
TEST_F(MenuFixture, MusicOffSilencesEverythingAndIsKept) {
    MenuManager& m = openMenu();
    m.Settings();
    engine.runFrames(30, kFrame); // the panel slides in
    tap(*named("MusicOff"));
    EXPECT_EQ(PreferenceStore::getString("Music"), "Off");
    EXPECT_EQ(eng::AudioListener::volume(), 0.f);
    EXPECT_TRUE(m.musicOff->activeSelf());
    EXPECT_FALSE(m.musicOn->activeSelf());
    // From here the new scene's menu is used; the earlier reference belongs to the scene that was
    // just replaced.
    MenuManager& again = openMenu();
    EXPECT_TRUE(again.musicOff->activeSelf());
    EXPECT_FALSE(again.musicOn->activeSelf());
    EXPECT_TRUE(again.newmusicOff->activeSelf());
    EXPECT_EQ(eng::AudioListener::volume(), 0.f);
    // The gameplay scene keeps the silence.
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    engine.runFrames(5, kFrame);
    EXPECT_EQ(eng::AudioListener::volume(), 0.f);
    MenuManager& back = openMenu();
    // The argument 0 turns the music on again, restoring both the full volume and the stored
    // value.
    back.MusicToggle(0);
    EXPECT_EQ(eng::AudioListener::volume(), 1.f);
    EXPECT_EQ(PreferenceStore::getString("Music"), "On");
}

// Each toggle shows its own indicator, and a restart of the menu shows the same one.
TEST_F(MenuFixture, TheGraphicsChoiceSurvivesARestart) {
    struct Case {
        const char* toggle;
        const char* stored;
        int shownIndex; // 0 low, 1 mid, 2 high
        float drawDistance;
    };
    // Medium is what an empty store shows, so it comes last: after high, each of the three taps
    // has to change something to pass.
    const Case cases[] = {{"GraphicsLOW", "low", 0, game::graphics::kLow.drawDistance},
                          {"GraphicsHIGH", "high", 2, game::graphics::kHigh.drawDistance},
                          {"GraphicsMID", "mid", 1, game::graphics::kMid.drawDistance}};
    for (const Case& c : cases) {
        MenuManager& m = openMenu();
        m.Settings();
        // Half a second of frames, so the toggle is in place when the tap aims at the middle of
        // its screen rectangle.
        engine.runFrames(30, kFrame);
        ASSERT_NE(named(c.toggle), nullptr) << c.toggle;
        tap(*named(c.toggle));
        EXPECT_EQ(PreferenceStore::getString("qualitylevel"), c.stored);
        EXPECT_EQ(eng::RenderSettings::quality().drawDistance, c.drawDistance);
        auto indicators = [](MenuManager& x) {
            return std::vector<bool>{x.lowgra->activeSelf(), x.medgra->activeSelf(), x.highgra->activeSelf()};
        };
        std::vector<bool> want(3, false);
        // Exactly one indicator may be lit: for high, index 2 gives false, false, true.
        want[size_t(c.shownIndex)] = true;
        EXPECT_EQ(indicators(m), want) << c.stored << " after the toggle";
        // Opening the menu again rebuilds the indicators from the stored word, so this covers the
        // reading side as the check above covers the writing side.
        EXPECT_EQ(indicators(openMenu()), want) << c.stored << " after a restart";
    }
}

// A toggle handler is called with its new state, and only true may choose a level. Low called with
// false must therefore leave high stored and shown.
TEST_F(MenuFixture, AToggleTurnedOffOnlyClicks) {
    MenuManager& m = openMenu();
    m.ToggleHighGraphics(true);
    m.ToggleLowGraphics(false);
    EXPECT_EQ(PreferenceStore::getString("qualitylevel"), "high");
    EXPECT_TRUE(m.highgra->activeSelf());
    EXPECT_FALSE(m.lowgra->activeSelf());
}

TEST_F(MenuFixture, TheCoinDisplaysFollowTheStore) {
    MenuManager& m = openMenu();
    // The amount changes after start-up, so the displays can only show it by reading the store
    // again during the next frame.
    PreferenceStore::setInt("Coins", 1234);
    engine.frame(kFrame);
    // Four separate text fields show the same balance, and all of them have to be updated
    // together.
    for (auto* t : {m.coins.get(), m.coins1.get(), m.textiiii.get(), m.newtext.get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "1234");
    }
}

} // namespace

namespace {

// A finger drags the level map one slide and a bit to the left; let go, it snaps to the next slide, which
// grows, and a tap on it picks that level.
TEST_F(MenuFixture, TheLevelMapDragsSnapsAndPicks) {
    // Three open levels are enough for the slide the drag ends on, level 2, to have a button that
    // can be tapped.
    PreferenceStore::setInt("DeerLevelCompleted", 3);
    MenuManager& m = openMenu();
    // Choosing a rifle brings up the level panel, and the frames after it let the carousel start
    // and lay itself out.
    m.SelectWeapon(1);
    engine.runFrames(5, kFrame);
    auto* slider = m.levelSelectionPanel->getComponent<SliderMenu>();
    ASSERT_NE(slider, nullptr);
    // The drag distance is worked out from the first slide, so another starting position would
    // make the result meaningless.
    ASSERT_EQ(slider->centred(), 0);
    eng::Object* strip = named("Carousel");
    ASSERT_NE(strip, nullptr);
    const eng::Rect r = strip->getComponent<eng::RectTransform>()->screenRect();
    const eng::Vec2 from(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    // The strip is three slides wide, so a third of its width on screen is the distance between
    // two slides.
    const float slidePixels = r.w / 3.f;
    eng::ScriptedInput::touchDown(5, from);
    engine.frame(kFrame);
    // Twelve moves of a tenth of a slide each add up to 1.2 slides. That is nearer to slide 1 than
    // to slide 2, so the release should snap back by 0.2.
    for (int i = 1; i <= 12; ++i) {
        eng::ScriptedInput::touchMove(5, from - eng::Vec2(slidePixels * 1.2f * float(i) / 12.f, 0));
        engine.frame(kFrame);
    }
    eng::ScriptedInput::touchLift(5);
    // Two and a half seconds leave room for both the snap and the growth of the centred slide to
    // finish.
    engine.runFrames(150, kFrame);
    EXPECT_EQ(slider->centred(), 1);
    // Twelve slides have eleven gaps between them, so slide 1 rests at 1/11, about 0.091 of the
    // scroll range.
    EXPECT_NEAR(slider->HorizontalScrollBar->value(), 1.f / 11.f, 3e-3f);
    EXPECT_NEAR(slider->LevelThumbnails[1]->transform().localScale().x, slider->Element_Scale, 1e-2f);
    // The tap only works if the snapped slide really lies under its own button on screen.
    tap(m.levelsbut[1]->object());
    EXPECT_EQ(PreferenceStore::getInt("StartDeerlevel"), 2);
    EXPECT_TRUE(m.glowslevs[1]->activeSelf());
    // Index 2 is level 3, the highest one open; its glow must not stay lit beside that of the
    // picked level.
    EXPECT_FALSE(m.glowslevs[2]->activeSelf());
}

} // namespace

namespace {

// A stored word that is neither on nor off is kept, sets no volume and lights neither indicator.
TEST_F(MenuFixture, AnUnknownMusicValueLeavesTheSoundAsItIs) {
    PreferenceStore::setString("Music", "loud");
    // Half volume differs from both the 1 of music on and the 0 of music off, so taking either
    // branch would show.
    eng::AudioListener::setVolume(0.5f);
    MenuManager& m = openMenu();
    EXPECT_EQ(PreferenceStore::getString("Music"), "loud");
    EXPECT_EQ(eng::AudioListener::volume(), 0.5f);
    EXPECT_FALSE(m.musicOn->activeSelf());
    EXPECT_FALSE(m.musicOff->activeSelf());
    // The volume is global to the engine, so it is put back for whatever runs next.
    eng::AudioListener::setVolume(1.f);
}

} // namespace
