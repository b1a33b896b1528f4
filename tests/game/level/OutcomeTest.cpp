/*
 * Plays hand-built gameplay scenes without a window and checks how a level is won, lost, paused
 * and left, what is paid and stored, and which adverts are asked for. The fixture installs a
 * memory store and a recording advert service, then build() assembles and wires a screen and steps
 * one frame so that it starts. Tests drive the outcome by setting statics such as the animal count
 * and the time-over flag, step frames, and read the panels, the store and the recorded calls. The
 * time-over flag and shot counts must be set after build(), because the screen's start clears
 * them. Outcome and pause counts live in statics that outlast a scene, so tests that build several
 * scenes in a row depend on their order.
 */
#include "engine/ui/Text.h"
#include "game/level/GUIManager.h"
#include "game/level/ZoomSliderFollower.h"
#include "game/wildlife/SelfDamage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/GameManager.h"
#include "game/level/NewWeaponUnlocked.h"
#include "game/level/SceneFadeInOut.h"
#include "game/level/StoreKeys.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/rifle/Gun.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using eng::PreferenceStore;
namespace keys = game::keys;

// Both indexes are registered by the fixture with empty builders, so a scene load can be followed
// by its index without building real content.
constexpr int kMenuIndex = 1;
constexpr int kGameplayIndex = 2;

/// The parts of a gameplay screen built by OutcomeTest::build.
struct Screen {
    // These pointers borrow objects owned by the scene. After engine.resetScene() or a scene load,
    // take a new Screen from build() instead of using the old one.
    GUIManager* gui = nullptr;
    SceneFadeInOut* fade = nullptr;
    Gun* rifle = nullptr;
    eng::Slider* slider = nullptr;
    eng::Camera* fpsCam = nullptr;
    eng::Camera* otherCam = nullptr;
    eng::Canvas* notification = nullptr;
    eng::Canvas* gameplay = nullptr;
    eng::Object *instructions = nullptr, *pausePanel = nullptr, *gameOver = nullptr, *levelComplete = nullptr,
                *pauseButton = nullptr, *actionCam = nullptr, *notice = nullptr;
    // A win switches these off, which makes them the earliest visible sign that one was noticed.
    std::vector<eng::Object*> disabledOnWin;
    eng::Animator* pauseAnim = nullptr;
    eng::Text *reward = nullptr, *hits = nullptr;
};

// Tests fill this by position, so the field order matters: {3, false} means three zoom steps and
// no fade, and {3, true, false} means no action camera.
struct BuildOptions {
    int zoomSteps = 3;
    bool fade = true;
    bool actionCam = true;
};

class OutcomeTest : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    OutcomeTest() : HeadlessFixture(kDt, StartScene::Engine) {
        useInput();
        useMemoryStore();
        auto rec = std::make_unique<eng::RecordingAdService>();
        // The raw pointer is taken before the move, since install() takes ownership and rec is
        // empty afterwards.
        ads = rec.get();
        eng::AdService::install(std::move(rec));
        eng::SceneRegistry::add(kMenuIndex, "OutcomeTestMenu", [](eng::Scene&) {});
        eng::SceneRegistry::add(kGameplayIndex, "_Gameplay", [](eng::Scene&) {});
    }
    // Takes the recorder out of the global service so that it doesn't stay installed for the next
    // test.
    ~OutcomeTest() override { eng::AdService::install(nullptr); }

    // Adding a half rounds to the nearest frame: 4.9 seconds becomes 294 steps and 0.2 becomes 12.
    // A plain cast could lose a frame to float error.
    void seconds(float t) { step(int(t / kDt + 0.5f)); }
    /// Steps until `done` holds or `limit` seconds pass; returns the seconds taken.
    template <class F> float until(F done, float limit = 10.f) {
        // Time is counted in frames, so it advances even while the time scale is 0. The condition
        // is tested before the first step, giving 0 if it already holds. On a timeout the result
        // is about `limit`, so callers must check the outcome or the time.
        int frames = 0;
        while (!done() && frames * kDt < limit) {
            step();
            ++frames;
        }
        return frames * kDt;
    }

    Screen build(const BuildOptions& opt = {}) {
        eng::Scene& s = engine.scene();
        Screen r;
        // Everything up to endBuild() is created and wired before the step at the end, so the
        // screen's start sees its fields set.
        s.beginBuild();
        if (opt.fade) {
            eng::Object& f = s.createObject("ScreenFade");
            // Fully transparent at first, so the rise in alpha during a win can be measured from
            // zero.
            f.addComponent<eng::UIImage>().color = eng::Vec4(0, 0, 0, 0);
            r.fade = &f.addComponent<SceneFadeInOut>();
        }
        // The level's rig, inactive as in the scene: its third child's third child is the rifle.
        eng::Object& rig = s.createObject("Sniper1");
        rig.setActive(false);
        // Feet, AimPoint and the two camera objects hold the places before Head and Rifle. Adding
        // or reordering children here would put something else where the rifle is looked for.
        s.createObject("Feet", &rig);
        s.createObject("AimPoint", &rig);
        eng::Object& head = s.createObject("Head", &rig);
        s.createObject("MainCamera", &head);
        s.createObject("GunCamera", &head);
        eng::Object& rifle = s.createObject("Rifle", &head);
        r.rifle = &rifle.addComponent<Gun>();
        // The number of entries is what the slider tests depend on; the entries themselves are all
        // the same.
        r.rifle->ZoomFOVLists.assign(size_t(opt.zoomSteps), 20.f);
        eng::Object& holder = s.createObject("LevelManager");
        holder.setActive(false);
        auto& gm = holder.addComponent<GameManager>();
        gm.finalSniper = &rig;
        // The manager sits on an inactive object and is registered by hand. The tests set its
        // animal count and activation flag themselves, and the screen reaches the rig through this
        // instance.
        GameManager::Instance = &gm;

        eng::Object& view = s.createObject("PlayerView");
        r.fpsCam = &view.addComponent<eng::Camera>();
        // A second camera besides the player's view, so the notice test can tell that all the
        // scene's cameras are switched off, not just fpsCam.
        eng::Object& overview = s.createObject("Overview");
        r.otherCam = &overview.addComponent<eng::Camera>();
        r.notification = &s.createObject("Notification").addComponent<eng::Canvas>();
        r.gameplay = &s.createObject("GamePlay").addComponent<eng::Canvas>();

        eng::Object& ui = s.createObject("GameplayScreen");
        r.gui = &ui.addComponent<GUIManager>();
        // Makes a child of the gameplay screen in the given active state and returns its address
        // for wiring.
        auto panel = [&](const char* name, bool active) {
            eng::Object& o = s.createObject(name, &ui);
            o.setActive(active);
            return &o;
        };
        // Starts open, so the start test can see that the screen closes it.
        r.instructions = panel("Instructions", true);
        r.pausePanel = panel("PausePanel", false);
        r.pauseAnim = &r.pausePanel->addComponent<eng::Animator>();
        // Starts true so that opening the pause, which sets it to false, leaves a visible change.
        r.pauseAnim->addBool("PauseMenuOff", true);
        r.gameOver = panel("GameOverPanel", false);
        r.levelComplete = panel("LevelCompletePanel", false);
        r.reward = &s.createObject("Reward", r.levelComplete).addComponent<eng::Text>();
        r.hits = &s.createObject("Hits", r.levelComplete).addComponent<eng::Text>();
        r.pauseButton = panel("PauseButton", true);
        r.notice = panel("NewWeaponNotice", false);
        // The component lives on an inactive object, so it is reached through getComponent and its
        // FncEnable is what opens the notice.
        r.notice->addComponent<NewWeaponUnlocked>();
        eng::Object& sliderObj = s.createObject("ZoomSlider", &ui);
        r.slider = &sliderObj.addComponent<eng::Slider>();
        r.disabledOnWin = {panel("Controls", true), panel("Markers", true)};
        if (opt.actionCam) {
            r.actionCam = &s.createObject("ActionCamera");
            // Starts off, the opposite of what the screen's start leaves, so the start test can
            // see it being switched on.
            r.actionCam->setActive(false);
        }

        GUIManager& g = *r.gui;
        g.fpsCam = r.fpsCam;
        g.zoomSlider = r.slider;
        g.actionCam = r.actionCam;
        g.InstructionsPanel = r.instructions;
        g.PauseMenuPanel = r.pausePanel;
        g.gameOverPanel = r.gameOver;
        g.levelCompletePanel = r.levelComplete;
        g.rewardText = r.reward;
        g.hitsText = r.hits;
        g.pausebut = r.pauseButton;
        g.Notification = r.notification;
        g.GamePlay = r.gameplay;
        g.sNewWeaponUnlocked = r.notice->getComponent<NewWeaponUnlocked>();
        for (auto* o : r.disabledOnWin)
            g.ObjectsWhichYouWantToDisable.emplace_back(o);
        s.endBuild();
        // One frame runs the screen's start. Tests that check start-up values read them straight
        // after this.
        step();
        return r;
    }

    /// A fresh gameplay scene (statics and the store carry over) played to the level-complete panel.
    Screen completeLevel() {
        // The old scene goes first and the recorded calls are cleared, so what is recorded
        // afterwards belongs to this level alone.
        engine.resetScene();
        ads->calls.clear();
        Screen r = build();
        GameManager::levelsActivated = true;
        GameManager::deers = 0;
        // Covers the delay and the fade before the panel. If the panel never opens, this gives up
        // after ten seconds and still returns, leaving the caller's checks to fail.
        until([&] { return r.levelComplete->activeSelf(); });
        return r;
    }

    std::vector<std::string> adCalls() const { return ads->calls; }

    eng::RecordingAdService* ads = nullptr;
};

// --- Start ---

TEST_F(OutcomeTest, SceneStartsInPlayWithCountersCleared) {
    // Leftovers of an earlier level, set before build() on purpose: a finished countdown, old hit
    // counts and stopped time. The start has to clear them all, or the new level would open
    // already lost.
    Timer::timeOver = true;
    GUIManager::headShotCount = 4;
    GUIManager::lungsShotCount = 2;
    GUIManager::heartShotCount = 1;
    eng::Time::setTimeScale(0.f);
    Screen r = build();
    EXPECT_EQ(GUIManager::Instance, r.gui);
    EXPECT_FALSE(Timer::timeOver);
    EXPECT_EQ(GUIManager::headShotCount, 0);
    EXPECT_EQ(GUIManager::lungsShotCount, 0);
    EXPECT_EQ(GUIManager::heartShotCount, 0);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(r.instructions->activeSelf());
    EXPECT_TRUE(r.actionCam->activeSelf());
    EXPECT_EQ(r.gui->player.get(), r.rifle);
    EXPECT_EQ(r.gui->sSceneFadeInOut.get(), r.fade);
    // Half a second more, to show that the cleared countdown doesn't bring on a late game over.
    // The log text is the one a game over writes.
    step(30);
    EXPECT_FALSE(r.gameOver->activeSelf());
    EXPECT_FALSE(eng::Log::contains("Here it is"));
}

TEST_F(OutcomeTest, ZoomSliderSpansTheRiflesSteps) {
    struct Case {
        int steps;
        float max; // the slider's maximum after start
        bool interactable;
    };
    // The maximum is the number of steps less one, and never below 0: five steps give 0 to 4. With
    // one step or none there is nothing to choose, so the slider can't be used.
    const Case cases[] = {{3, 2.f, true}, {5, 4.f, true}, {2, 1.f, true}, {1, 0.f, false}, {0, 0.f, false}};
    for (const auto& c : cases) {
        engine.resetScene();
        Screen r = build({c.steps});
        EXPECT_FLOAT_EQ(r.slider->maxValue(), c.max) << c.steps;
        EXPECT_EQ(r.slider->interactable, c.interactable) << c.steps;
    }
}

// The follower copies the rifle's step to the slider and label without raising the change event.
// With four steps, index 2 gives value 2 and the label 3/4.
TEST_F(OutcomeTest, ZoomSliderFollowsAZoomChangedElsewhereWithoutCallingBack) {
    Screen r = build({4});
    auto& follower = r.slider->object().addComponent<ZoomSliderFollower>();
    eng::Text& label = engine.scene().createObject("Step").addComponent<eng::Text>();
    follower.stepText = &label;
    int calls = 0;
    r.slider->onValueChanged.add([&calls](float) { ++calls; });
    // Step 9 is past the end of the four steps. The slider and label stop at 3 and 4/4, while the
    // rifle's own index must stay 9.
    for (int step : {2, 3, 0, 9}) {
        SCOPED_TRACE(step);
        r.rifle->IndexZoom = step; // the wheel or right click
        engine.runFrames(1, 1.f / 60.f);
        EXPECT_FLOAT_EQ(r.slider->value(), float(std::min(step, 3)));
        EXPECT_EQ(r.rifle->IndexZoom, step);
        EXPECT_EQ(label.text, std::to_string(std::min(step, 3) + 1) + "/4");
    }
    // A change event here could send the slider's limited value back to the rifle and overwrite
    // the step just chosen.
    EXPECT_EQ(calls, 0);
}

TEST_F(OutcomeTest, ZoomSliderSetsTheStepRoundingHalvesToEven) {
    struct Case {
        float value;
        int step;
    };
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4.
    // Ordinary rounding would fail on 0.5 and 2.5.
    const Case cases[] = {{0.f, 0},  {0.4f, 0}, {0.5f, 0}, {0.6f, 1},
                          {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {4.f, 4}};
    Screen r = build({5});
    for (const auto& c : cases) {
        r.slider->setValue(c.value);
        r.gui->ChangeZoom(*r.slider);
        EXPECT_EQ(r.rifle->IndexZoom, c.step) << c.value;
    }
}

TEST_F(OutcomeTest, RifleOffItsRigIsFoundInTheScene) {
    Screen r = build();
    // With no rig to follow, onStart is run again by hand and falls back to a search of the scene.
    // The rifle sits under an inactive rig, so that search has to include inactive objects.
    GameManager::Instance->finalSniper = nullptr;
    r.gui->onStart();
    EXPECT_EQ(r.gui->player.get(), r.rifle);
    EXPECT_TRUE(eng::Log::contains("no rifle on the level's rig"));
}

// --- Win ---

TEST_F(OutcomeTest, WinSwitchesOffThenWaitsThenFadesThenCompletes) {
    // Level 3 is both the one being played and the furthest reached, so winning must move progress
    // on to 4. The 250 coins become 750 with the reward of 500.
    PreferenceStore::setInt(keys::StartDeerlevel, 3);
    PreferenceStore::setInt(keys::DeerLevelCompleted, 3);
    PreferenceStore::setInt(keys::Coins, 250);
    Screen r = build();
    GameManager::levelsActivated = true;
    // One animal left: ten frames must pass with nothing switched off and the win not yet latched.
    GameManager::deers = 1;
    step(10);
    EXPECT_TRUE(r.disabledOnWin[0]->activeSelf());
    EXPECT_FALSE(r.gui->LvlOnce1);

    GameManager::deers = 0;
    // A single frame is enough to notice the win. The controls go off at once, but the fade hasn't
    // begun and the panel comes later.
    step();
    EXPECT_FALSE(r.disabledOnWin[0]->activeSelf());
    EXPECT_FALSE(r.disabledOnWin[1]->activeSelf());
    EXPECT_TRUE(r.gui->LvlOnce1);
    EXPECT_TRUE(r.fade->sceneStarting);

    // First stage: about one second passes before levelCompleted is set, with the panel still
    // closed.
    float wait = until([&] { return r.gui->levelCompleted; });
    EXPECT_NEAR(wait, 1.f, 0.05f);
    EXPECT_FALSE(r.levelComplete->activeSelf());
    // Second stage: the screen darkens for about 0.8 seconds, and the panel opens once alpha has
    // reached at least 0.7. Payment, progress and adverts are checked after that.
    float fade = until([&] { return r.levelComplete->activeSelf(); });
    EXPECT_NEAR(fade, 0.8f, 0.1f);
    EXPECT_FALSE(r.fade->sceneStarting);
    EXPECT_GE(r.fade->alpha(), 0.7f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(r.actionCam->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 750);
    EXPECT_EQ(PreferenceStore::getInt(keys::DeerLevelCompleted), 4);
    EXPECT_EQ(GUIManager::lvl_cmp, 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 6", "showBanner 6"}));

    // Paid once per scene, however long the panel shows.
    r.gui->LevelComplete();
    step(120);
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 750);
    EXPECT_EQ(GUIManager::lvl_cmp, 1);
}

TEST_F(OutcomeTest, NoWinBeforeTheLevelIsActivatedOrWhileAnimalsRemain) {
    struct Case {
        bool activated;
        int deers;
        bool won;
    };
    // A win needs an activated level and a count of zero or less. The -1 row covers a count that
    // has gone past zero, which still wins.
    const Case cases[] = {
        {false, 0, false}, {true, 1, false}, {true, 5, false}, {true, 0, true}, {true, -1, true}};
    for (const auto& c : cases) {
        engine.resetScene();
        Screen r = build();
        GameManager::levelsActivated = c.activated;
        GameManager::deers = c.deers;
        // Three seconds, longer than the one-second delay and the 0.8-second fade together, so a
        // win would have reached its panel by now.
        step(180);
        EXPECT_EQ(r.levelComplete->activeSelf(), c.won) << c.activated << " " << c.deers;
        EXPECT_EQ(r.disabledOnWin[0]->activeSelf(), !c.won) << c.activated << " " << c.deers;
    }
}

TEST_F(OutcomeTest, RewardAndProgress) {
    struct Case {
        int started;
        int completedBefore; // 0: key absent
        int completedAfter;
    };
    // Progress becomes the level after the one played, but never drops and stops at 12. Playing 3
    // with 5 reached keeps 5, playing 5 gives 6, and playing 12 stays at 12.
    const Case cases[] = {{1, 0, 2}, {1, 1, 2}, {3, 5, 5}, {5, 5, 6}, {11, 11, 12}, {12, 12, 12}};
    for (const auto& c : cases) {
        // Opening a new memory store empties the previous row's coins and progress, so each row is
        // paid exactly 500.
        PreferenceStore::open(":memory:");
        PreferenceStore::setInt(keys::StartDeerlevel, c.started);
        if (c.completedBefore) PreferenceStore::setInt(keys::DeerLevelCompleted, c.completedBefore);
        PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked); // no rifle-2 notice here
        completeLevel();
        EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 500) << c.started;
        // The default of 1 is what an absent key would read as, and each expected value is above
        // it, so a missing write fails.
        EXPECT_EQ(PreferenceStore::getInt(keys::DeerLevelCompleted, 1), c.completedAfter) << c.started;
    }
}

// The panel shows what the store holds after the win's write and the level's zone hits.
TEST_F(OutcomeTest, CompletePanelShowsTheCoinsPaidAndTheZoneHits) {
    struct Case {
        int coinsBefore;
        const char* reward;
    };
    // The panel shows what was really added. From INT_MAX - 100 there is room for only 100 more,
    // so the total stops at the maximum and the text says +100.
    const Case cases[] = {{0, "+500 coins"}, {1200, "+500 coins"}, {INT_MAX - 100, "+100 coins"}};
    // A file on disk is needed, because a memory store makes the panel add its not-saved note. The
    // process id in the name keeps test runs side by side from sharing a file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("outcome_paid_" + std::to_string(::getpid()) + ".db"))
            .string();
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        PreferenceStore::open(file);
        PreferenceStore::setInt(keys::StartDeerlevel, 4);
        PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked);
        PreferenceStore::setInt(keys::Coins, c.coinsBefore);
        engine.resetScene();
        Screen r = build();
        // Set after build(), since the screen's start would reset these counts to 0.
        GUIManager::headShotCount = 2;
        GUIManager::heartShotCount = 1;
        GUIManager::lungsShotCount = 3;
        GameManager::levelsActivated = true;
        GameManager::deers = 0;
        until([&] { return r.levelComplete->activeSelf(); });
        EXPECT_EQ(r.reward->text, c.reward) << c.coinsBefore;
        EXPECT_EQ(r.hits->text, "Head 2   Heart 1   Lungs 3");
        // Closed before the next round removes the file and opens a fresh one under the same name.
        PreferenceStore::close();
    }
    std::filesystem::remove(file);
    // A store kept in memory only holds the coins for this run, and the panel says so.
    PreferenceStore::open(":memory:");
    PreferenceStore::setInt(keys::StartDeerlevel, 4);
    PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked);
    engine.resetScene();
    Screen r = build();
    GameManager::levelsActivated = true;
    GameManager::deers = 0;
    until([&] { return r.levelComplete->activeSelf(); });
    EXPECT_EQ(r.reward->text, "+500 coins (not saved)");
}

// A store that refuses the win's write: the panel says the coins were not saved.
TEST_F(OutcomeTest, CompletePanelSaysSoWhenTheStoreRefusesTheWrite) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("outcome_refused_" + std::to_string(::getpid()) + ".db"))
            .string();
    std::filesystem::remove(file);
    PreferenceStore::open(file);
    PreferenceStore::setInt(keys::StartDeerlevel, 4);
    PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked);
    engine.resetScene();
    Screen r = build();
    // Another connection holds the file locked while the level is won.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps the game's connection from writing. It begins after the
    // set-up writes above, so those are stored and just the win's write is refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    GameManager::levelsActivated = true;
    GameManager::deers = 0;
    until([&] { return r.levelComplete->activeSelf(); });
    // Releases the lock before the game's store is closed and the file is removed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_GT(PreferenceStore::failedWrites(), 0);
    // Looks for the note alone, so the test doesn't depend on the amount shown beside it.
    EXPECT_NE(r.reward->text.find("not saved"), std::string::npos) << r.reward->text;
    PreferenceStore::close();
    std::filesystem::remove(file);
}

TEST_F(OutcomeTest, CompletionWaitsForAScreenFade) {
    // Built without a fade object. The one-second delay still runs out, but the panel and the
    // coins wait for a fade to finish.
    Screen r = build({3, false});
    GameManager::levelsActivated = true;
    GameManager::deers = 0;
    seconds(3.f);
    EXPECT_TRUE(r.gui->levelCompleted);
    EXPECT_FALSE(r.levelComplete->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 0);

    // A fade that turns up later is found and used.
    eng::Object& f = engine.scene().createObject("LateFade");
    f.addComponent<eng::UIImage>().color = eng::Vec4(0, 0, 0, 0);
    auto& fade = f.addComponent<SceneFadeInOut>();
    // The 0.8 seconds count from when the late fade appears, so the whole fade is played and not
    // skipped for the time already waited.
    float t = until([&] { return r.levelComplete->activeSelf(); });
    EXPECT_EQ(r.gui->sSceneFadeInOut.get(), &fade);
    EXPECT_NEAR(t, 0.8f, 0.1f);
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 500);
}

TEST_F(OutcomeTest, TheWinDelayWaitsWhilePaused) {
    Screen r = build();
    GameManager::levelsActivated = true;
    GameManager::deers = 0;
    // One frame lets the win be noticed and its delay begin before the pause stops time.
    step();
    r.gui->PauseMenu();
    seconds(3.f);
    EXPECT_FALSE(r.gui->levelCompleted);
    r.gui->Resume();
    // The 180 paused frames used up none of the delay, so about a full second still remains after
    // resuming.
    float t = until([&] { return r.gui->levelCompleted; });
    EXPECT_NEAR(t, 1.f, 0.05f);
}

// --- Loss ---

TEST_F(OutcomeTest, CountdownOverEndsInGameOver) {
    Screen r = build();
    GameManager::levelsActivated = true;
    // Two animals are left, so the level can't also be won while the countdown is over.
    GameManager::deers = 2;
    Timer::timeOver = true;
    step();
    EXPECT_EQ(eng::Log::count("Here it is"), 1);
    EXPECT_TRUE(r.gameOver->activeSelf());
    EXPECT_FALSE(r.actionCam->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(GUIManager::lvl_fld, 1);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 5", "showBanner 5"}));
    // The time-over flag stays set for another second, yet the game over must not log, count or
    // ask for adverts again.
    step(60);
    EXPECT_EQ(eng::Log::count("Here it is"), 1);
    EXPECT_EQ(GUIManager::lvl_fld, 1);
    EXPECT_FALSE(r.levelComplete->activeSelf());
}

TEST_F(OutcomeTest, EveryThirdOutcomeOfARunAsksForTheBigAdvert) {
    // Game overs and level completions count separately, across scenes.
    const char* overs[] = {"requestInterstitial 5", "requestInterstitial 5", "requestInterstitial 9",
                           "requestInterstitial 5"};
    for (const char* want : overs) {
        engine.resetScene();
        ads->calls.clear();
        build();
        // Set after build() because the start clears it. A loss needs no activated level.
        Timer::timeOver = true;
        step();
        ASSERT_FALSE(ads->calls.empty());
        EXPECT_EQ(ads->calls[0], want);
    }
    // Owning rifle 2 keeps its notice, which would open at the second completion, out of this
    // test.
    PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked);
    // The four game overs before this don't shift the pattern: completions begin their own count,
    // and again the third asks for 9.
    const char* completions[] = {"requestInterstitial 6", "requestInterstitial 6", "requestInterstitial 9"};
    for (const char* want : completions) {
        completeLevel();
        ASSERT_FALSE(ads->calls.empty());
        EXPECT_EQ(ads->calls[0], want);
    }
    EXPECT_EQ(GUIManager::lvl_fld, 4);
    EXPECT_EQ(GUIManager::lvl_cmp, 3);
}

TEST_F(OutcomeTest, OneOutcomeAdvertPerScene) {
    // Whichever outcome routine runs first takes the scene's one interstitial and banner.
    Screen r = build();
    Timer::timeOver = true;
    step();
    // Called by hand after the game over. It still opens its panel and pays 500 coins, but the
    // advert slot is taken, so it asks for none and lvl_cmp stays at 0.
    r.gui->LevelComplete();
    EXPECT_TRUE(r.gameOver->activeSelf());
    EXPECT_TRUE(r.levelComplete->activeSelf());
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 5", "showBanner 5"}));
    EXPECT_EQ(GUIManager::lvl_fld, 1);
    EXPECT_EQ(GUIManager::lvl_cmp, 0);
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 500);

    // A new scene frees the slot again. This time the completion comes first and takes it, and the
    // game over is the one left uncounted.
    engine.resetScene();
    ads->calls.clear();
    Screen s = build();
    s.gui->LevelComplete();
    s.gui->GameOver();
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 6", "showBanner 6"}));
    EXPECT_EQ(GUIManager::lvl_fld, 1);
    EXPECT_EQ(GUIManager::lvl_cmp, 1);
}

TEST_F(OutcomeTest, WithoutAnAdvertServiceEverythingElseRuns) {
    // The recorder is gone from here on, so ads must not be used in the rest of this test.
    eng::AdService::install(nullptr);
    // There is no action camera either, so pausing, resuming and both outcomes have to cope with a
    // null actionCam.
    Screen r = build({3, true, false});
    r.gui->PauseMenu();
    EXPECT_TRUE(r.pausePanel->activeSelf());
    r.gui->Resume();
    Timer::timeOver = true;
    step();
    EXPECT_TRUE(r.gameOver->activeSelf());
    EXPECT_EQ(GUIManager::lvl_fld, 1);
    r.gui->LevelComplete();
    EXPECT_TRUE(r.levelComplete->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Coins), 500);
}

// --- Pause ---

TEST_F(OutcomeTest, PauseOpensAndClosesThePanel) {
    Screen r = build();
    // PauseMenu is a toggle: the first call opens the panel, stops time and swaps out the pause
    // button, and the second undoes this.
    r.gui->PauseMenu();
    EXPECT_TRUE(r.gui->pause);
    EXPECT_TRUE(r.pausePanel->activeSelf());
    EXPECT_FALSE(r.pauseButton->activeSelf());
    EXPECT_FALSE(r.actionCam->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(r.pauseAnim->getBool("PauseMenuOff"));
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 7", "showBanner 7"}));

    r.gui->PauseMenu();
    EXPECT_FALSE(r.gui->pause);
    EXPECT_FALSE(r.pausePanel->activeSelf());
    EXPECT_TRUE(r.pauseButton->activeSelf());
    EXPECT_TRUE(r.actionCam->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(adCalls().size(), 2u); // the banner stays

    r.gui->PauseMenu();
    ads->calls.clear();
    // Resume closes the panel as the toggle does, but also hides the banner, which a second
    // PauseMenu call leaves up.
    r.gui->Resume();
    EXPECT_FALSE(r.gui->pause);
    EXPECT_FALSE(r.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideBanner"}));
    // Two openings and two closings give 2, so closing isn't counted.
    EXPECT_EQ(GUIManager::pse, 2);
}

TEST_F(OutcomeTest, ThirdPauseOfARunAsksForTheBigAdvert) {
    // The interstitial turns to 9 on each third opening, while the banner asks for 7 every time.
    const int want[] = {7, 7, 9, 7, 7, 9};
    for (int i = 0; i < 6; ++i) {
        if (i == 3) { // a new scene: the count carries over
            engine.resetScene();
        }
        if (i == 0 || i == 3) build();
        ads->calls.clear();
        GUIManager::Instance->PauseMenu();
        // The second call closes the pause again and must add nothing to the recorded calls.
        GUIManager::Instance->PauseMenu();
        EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial " + std::to_string(want[i]),
                                                       "showBanner 7"}))
            << "pause " << i + 1;
    }
}

// The parameters are, in order, whether the player was killed, whether time ran out, and the text
// expected on the panel.
class GameOverReasonTest : public OutcomeTest,
                           public ::testing::WithParamInterface<std::tuple<bool, bool, const char*>> {};

TEST_P(GameOverReasonTest, TheGameOverPanelSaysWhy) {
    const auto [killed, timeOver, expected] = GetParam();
    Screen r = build();
    eng::Text& reason = engine.scene().createObject("Reason").addComponent<eng::Text>();
    // Wired after build() since the text is written when the panel opens, not at start.
    r.gui->gameOverReason = &reason;
    SelfDamage::gameOver = killed;
    Timer::timeOver = timeOver;
    step();
    ASSERT_TRUE(r.gameOver->activeSelf());
    EXPECT_EQ(reason.text, expected);
}

// The last row sets both causes at once: being killed takes precedence over the countdown.
INSTANTIATE_TEST_SUITE_P(Causes, GameOverReasonTest,
                         ::testing::Values(std::make_tuple(false, true, "Time is up"),
                                           std::make_tuple(true, false, "You were killed"),
                                           std::make_tuple(true, true, "You were killed")));

TEST_F(OutcomeTest, BackKeyOverTheBriefingOpensNoPause) {
    Screen r = build();
    // False means the hunt hasn't begun, so the back key must leave the pause panel closed and
    // time running.
    TextTyper::chkTrue = false;
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    step();
    EXPECT_FALSE(r.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(OutcomeTest, BackKeyTogglesThePauseEvenOverEndPanels) {
    Screen r = build();
    TextTyper::chkTrue = true; // the hunt has begun
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    step();
    EXPECT_TRUE(r.pausePanel->activeSelf());
    // Back and Escape do the same job: one opens the pause here and the other closes it.
    eng::ScriptedInput::pressKey(eng::Key::Back);
    step();
    EXPECT_FALSE(r.pausePanel->activeSelf());

    Timer::timeOver = true;
    step();
    ASSERT_TRUE(r.gameOver->activeSelf());
    // The game over has already stopped time, but the key still opens the pause above it, and both
    // panels are active together.
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    step();
    EXPECT_TRUE(r.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    step(); // let the key come up before pressing it again
    eng::ScriptedInput::pressKey(eng::Key::Escape);
    step();
    EXPECT_FALSE(r.pausePanel->activeSelf());
    EXPECT_TRUE(r.gameOver->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f); // closing the pause always hands time back
}

// --- Buttons ---

TEST_F(OutcomeTest, EndButtonsLoadScenes) {
    // Pointers to member functions let one loop try each button on a fresh screen.
    struct Case {
        void (GUIManager::*button)();
        int scene;
    };
    const Case cases[] = {{&GUIManager::Replay, kGameplayIndex},
                          {&GUIManager::Home, kMenuIndex},
                          {&GUIManager::NextLevel, kMenuIndex}};
    for (const auto& c : cases) {
        // Loading first gives the running scene the gameplay index. Its registered builder is
        // empty, so build() then fills it.
        ASSERT_TRUE(engine.loadSceneNow(kGameplayIndex));
        // Cleared after the load so that the button's own hideBanner is the one call left to
        // compare.
        ads->calls.clear();
        Screen r = build();
        (r.gui->*c.button)();
        // A button only queues the load. The scene index changes in the following frame, which is
        // why it is checked after a step.
        EXPECT_EQ(engine.pendingScene(), c.scene);
        EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideBanner"}));
        step();
        EXPECT_EQ(engine.scene().buildIndex(), c.scene);
    }
}

TEST_F(OutcomeTest, ClosePanelAndInstructions) {
    Screen r = build();
    // Puts both objects back as they were before the start, so InstructionPlay has something to
    // change.
    r.instructions->setActive(true);
    r.actionCam->setActive(false);
    // Sends the close by message name, as opposed to the direct calls below, and expects a
    // receiver to be found.
    EXPECT_TRUE(r.gui->object().sendMessage(GUIManager::Calls::closePanel, r.notice));
    r.gui->closePanel(r.disabledOnWin[0]);
    EXPECT_FALSE(r.disabledOnWin[0]->activeSelf());
    // A null panel is reported in the log and otherwise ignored.
    r.gui->closePanel(nullptr);
    EXPECT_TRUE(eng::Log::contains("closePanel: no panel given"));
    // Stopped time is part of the set-up: InstructionPlay must bring the scale back to 1 as well
    // as swap the panel for the camera.
    eng::Time::setTimeScale(0.f);
    r.gui->InstructionPlay();
    EXPECT_FALSE(r.instructions->activeSelf());
    EXPECT_TRUE(r.actionCam->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
}

// --- The rifle-2 notice ---

TEST_F(OutcomeTest, SecondCompletionOfARunHandsOutRifleTwo) {
    // Rifle 4 is selected at first, so the change to 2 can be seen when the notice hands the new
    // rifle over.
    PreferenceStore::setInt(keys::Sniper, 4);
    Screen first = completeLevel();
    EXPECT_FALSE(first.notice->activeSelf());
    EXPECT_NE(PreferenceStore::getString(keys::ownershipKey(2)), keys::Unlocked);

    // The notice opens on the second completion of the run, the count coming from lvl_cmp. It
    // stores rifle 2 as owned and selected.
    Screen second = completeLevel();
    EXPECT_TRUE(second.notice->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Sniper), 2);
    EXPECT_EQ(PreferenceStore::getString(keys::ownershipKey(2)), keys::Unlocked);
    EXPECT_FALSE(second.fpsCam->object().activeSelf());
    EXPECT_FALSE(second.otherCam->object().activeSelf());
    // Both cameras were collected into this list, which allows the notice's button to switch the
    // same ones back on.
    EXPECT_EQ(second.gui->SceneCameras.size(), 2u);
    EXPECT_FALSE(second.notification->enabled());
    EXPECT_FALSE(second.gameplay->enabled());
    EXPECT_FALSE(second.fpsCam->enabled());
    // The completion shows its banner first, then the notice hides it. The order of the calls is
    // part of the check.
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"requestInterstitial 6", "showBanner 6", "hideBanner"}));

    // The notice's button: the banner again and the canvases back.
    ads->calls.clear();
    second.notice->getComponent<NewWeaponUnlocked>()->BtnHome();
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"showBanner 6"}));
    EXPECT_TRUE(second.notification->enabled());
    EXPECT_TRUE(second.gameplay->enabled());
    // The notice closes and the cameras come back, so the level-complete panel can be used.
    EXPECT_FALSE(second.notice->activeSelf());
    EXPECT_TRUE(second.fpsCam->object().activeSelf());
    EXPECT_TRUE(second.otherCam->object().activeSelf());
    EXPECT_TRUE(second.fpsCam->enabled());

    // The third completion shows nothing, even with rifle 2 taken away again.
    PreferenceStore::setString(keys::ownershipKey(2), "locked");
    // Ownership was removed just above, so what keeps the notice closed is the completion count,
    // which is now 3.
    Screen third = completeLevel();
    EXPECT_FALSE(third.notice->activeSelf());
    EXPECT_TRUE(third.fpsCam->object().activeSelf());
}

TEST_F(OutcomeTest, NoNoticeWhenRifleTwoIsOwned) {
    PreferenceStore::setString(keys::ownershipKey(2), keys::Unlocked);
    // Rifle 3 is selected, so an unwanted hand-out would show as a change to 2.
    PreferenceStore::setInt(keys::Sniper, 3);
    completeLevel();
    Screen second = completeLevel();
    EXPECT_FALSE(second.notice->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Sniper), 3);
    EXPECT_TRUE(second.notification->enabled());
}

// FncEnable acts when the notice goes from closed to open. While it is open a further call writes
// nothing, so the 3 stays; once closed and opened again it writes 2.
TEST_F(OutcomeTest, NoticeWritesItsKeysEachTimeItOpens) {
    Screen r = build();
    auto* notice = r.notice->getComponent<NewWeaponUnlocked>();
    PreferenceStore::setInt(keys::Sniper, 4);
    notice->FncEnable();
    EXPECT_TRUE(r.notice->activeSelf());
    EXPECT_EQ(PreferenceStore::getInt(keys::Sniper), 2);
    EXPECT_EQ(PreferenceStore::getString(keys::ownershipKey(2)), keys::Unlocked);
    PreferenceStore::setInt(keys::Sniper, 3);
    notice->FncEnable(); // already open: nothing more
    EXPECT_EQ(PreferenceStore::getInt(keys::Sniper), 3);
    r.notice->setActive(false);
    notice->FncEnable();
    EXPECT_EQ(PreferenceStore::getInt(keys::Sniper), 2);
}

TEST_F(OutcomeTest, NoticeButtonWithoutAScreenIsHarmless) {
    Screen r = build();
    auto* notice = r.notice->getComponent<NewWeaponUnlocked>();
    // BtnHome goes through this instance. Without one it logs the reason and asks for no banner.
    GUIManager::Instance = nullptr;
    ads->calls.clear();
    notice->BtnHome();
    EXPECT_TRUE(ads->calls.empty());
    EXPECT_TRUE(eng::Log::contains("no gameplay screen"));
}

// --- The tutorial level ---

TEST_F(OutcomeTest, TutorialGameOverWithoutAHeadShot) {
    struct Case {
        int level; // "StartDeerlevel"; 0: absent
        bool playing;
        int headShots;
        bool over;
    };
    // The loss needs level 1, the hunt begun and no head shot. Each further row breaks one of
    // these, and the last shows that an absent level key doesn't count as level 1.
    const Case cases[] = {{1, true, 0, true},
                          {1, true, 1, false},
                          {1, false, 0, false},
                          {2, true, 0, false},
                          {0, true, 0, false}};
    for (const auto& c : cases) {
        PreferenceStore::open(":memory:");
        if (c.level) PreferenceStore::setInt(keys::StartDeerlevel, c.level);
        engine.resetScene();
        Screen r = build();
        // These statics are set after build() so that the screen's start can't change them before
        // the check runs.
        TextTyper::chkTrue = c.playing;
        GameManager::levelsActivated = false; // only the tutorial check may end it here
        GameManager::deers = 0;
        GUIManager::headShotCount = c.headShots;
        r.gui->GameOverConditions();
        // The decision is latched and the controls go off at once, well before the panel opens.
        EXPECT_EQ(r.gui->once, c.over) << c.level << c.playing << c.headShots;
        EXPECT_EQ(r.disabledOnWin[0]->activeSelf(), !c.over);
        // The two waits enclose a delay of five seconds: nothing after 294 frames, and the panel
        // open after 306.
        seconds(4.9f);
        EXPECT_FALSE(r.gameOver->activeSelf());
        seconds(0.2f);
        EXPECT_EQ(r.gameOver->activeSelf(), c.over) << c.level << c.playing << c.headShots;
    }
}

TEST_F(OutcomeTest, TutorialClearAfterTwoHeadShots) {
    struct Case {
        int headShots;
        bool cleared;
    };
    // Exactly two head shots clear the tutorial. Three don't, so the test is for equality and not
    // for a minimum.
    const Case cases[] = {{2, true}, {1, false}, {3, false}};
    for (const auto& c : cases) {
        PreferenceStore::open(":memory:");
        PreferenceStore::setInt(keys::StartDeerlevel, 1);
        engine.resetScene();
        Screen r = build();
        GameManager::levelsActivated = true;
        // Three animals remain, so the ordinary win can't fire and only the head-shot rule can
        // clear the level.
        GameManager::deers = 3;
        // Clearing the level has to take the rifle out of its zoom, so it starts zoomed in.
        r.rifle->Zooming = true;
        GUIManager::headShotCount = c.headShots;
        r.gui->LevelClearConditions();
        EXPECT_EQ(r.gui->LvlOnce1, c.cleared) << c.headShots;
        EXPECT_EQ(r.rifle->Zooming, !c.cleared) << c.headShots;
        // 63 frames, just past the one-second delay that this win shares with the ordinary one.
        seconds(1.05f);
        EXPECT_EQ(r.gui->levelCompleted, c.cleared) << c.headShots;
    }
}

} // namespace
