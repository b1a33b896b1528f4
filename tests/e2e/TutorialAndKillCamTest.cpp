// Whole runs of the tutorial and the kill-cam choices: the hunting bot plays through the real input path.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/CinematicSkip.h"
#include "game/rifle/Gun.h"
#include "game/rifle/camerSlowMo.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;
// 14,400 frames, four minutes of game time: the point where a run that never ends is given up.
constexpr int kBudget = 60 * 60 * 4;

class TutorialAndKillCam : public HeadlessFixture {
  protected:
    TutorialAndKillCam() : HeadlessFixture(kFrame, StartScene::Engine) {}
    // The memory store comes first, because the preferences set further down are written to it.
    void SetUp() override {
        useMemoryStore();
        game::registerContent();
        useInput();
        eng::Random::seed(1);
        eng::PreferenceStore::setInt("Sniper", 1);
        // The bot's mode is static and outlives the fixture, so it is switched off for whichever
        // test follows.
        atEnd([] { HuntingBot::mode = HuntingBot::Mode::Off; });
    }
    // The level is stored before the scene loads, so it is there for the loading scene to read. A
    // failed ASSERT here leaves this helper only; the test body carries on.
    void start(int level) {
        eng::PreferenceStore::setInt("StartDeerlevel", level);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    }
    // Checks the condition before each frame, so one that already holds costs no frame. It stops
    // on a quit, on the condition or on the budget and doesn't say which, so callers check the
    // condition again afterwards.
    template <class F> int playUntil(F done, int maxFrames = kBudget) {
        int n = 0;
        while (!engine.quitRequested() && !done() && n < maxFrames) {
            engine.frame(kFrame);
            ++n;
        }
        return n;
    }
    // Runs until the game asks to quit or the budget is spent; the outcome check that follows
    // tells the two apart.
    int play() {
        return playUntil([] { return false; });
    }
    // Gives the first match in the scene's order, or null. Inactive objects are passed over unless
    // inactiveToo is set, so null can mean hidden as well as absent. The scene keeps ownership.
    eng::Object* named(const std::string& name, bool inactiveToo = false) {
        for (auto& o : engine.scene().objects())
            if (o->name() == name && (inactiveToo || o->activeInHierarchy())) return o.get();
        return nullptr;
    }
    // The index of the first log line holding the text; comparing two of these tells which was
    // logged first.
    static size_t lineOf(const std::string& text) {
        const auto& lines = eng::Log::lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos) return i;
        return std::string::npos;
    }
};

TEST_F(TutorialAndKillCam, AFreshStoresFirstHuntWalksTheHintsThenLaterHuntsShowEveryControl) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    start(1);
    engine.frame(kFrame);
    ASSERT_NE(named("HintOne"), nullptr);
    EXPECT_EQ(named("Fire1"), nullptr) << "fire stays hidden until the hints reveal it";
    EXPECT_EQ(named("Aim"), nullptr);
    play();
    EXPECT_EQ(RunReport::outcome(), "won");
    // This stored mark is what the second hunt below starts with; other tests set it themselves to
    // begin without the tutorial.
    EXPECT_EQ(eng::PreferenceStore::getInt("TutorialLevel"), 1);
    EXPECT_STREQ(TutorialHandler::result(), "done");
    EXPECT_NE(RunReport::summary(0).find("tutorial=done"), std::string::npos);
    // The steps came in the table's order, one a frame.
    size_t last = 0;
    for (const char* step :
         {"inside start if", "inside one", "inside two", "inside three", "inside four", "inside five"}) {
        const size_t at = lineOf(step);
        ASSERT_NE(at, std::string::npos) << step;
        // Each step's first log line may not come before that of the step ahead of it.
        EXPECT_GE(at, last) << step;
        last = at;
    }
    EXPECT_NE(named("HintFive"), nullptr) << "the last hint stays on screen";

    // Level 1 played again starts with every control shown and no tutorial.
    engine.requestQuit(); // the bot asked already; start afresh
    // The first hunt logged "inside start if" too, so without an empty log the check below would
    // find the old line.
    eng::Log::clear();
    HuntingBot::mode = HuntingBot::Mode::Off;
    start(1);
    engine.frame(kFrame);
    // Looks among inactive objects as well, so a hidden button fails on activeSelf and not as a
    // missing object.
    EXPECT_NE(named("Fire1", true), nullptr);
    EXPECT_TRUE(named("Fire1", true)->activeSelf());
    EXPECT_TRUE(named("Aim", true)->activeSelf());
    EXPECT_EQ(named("HintOne"), nullptr);
    EXPECT_EQ(named("GoBtnSkip"), nullptr);
    EXPECT_FALSE(eng::Log::contains("inside start if"));
    EXPECT_STREQ(TutorialHandler::result(), "none");
}

TEST_F(TutorialAndKillCam, ASkippedBulletCinematicStillWinsLevelOneWithItsCoins) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    start(1);
    // Also returns if the run ends or the budget is spent without a slow-motion shot, hence the
    // ASSERT that follows.
    playUntil([] { return Gun::isSlowMoTrue; });
    ASSERT_TRUE(Gun::isSlowMoTrue) << "the last animal's shot never came";
    engine.frame(kFrame);
    // The key is queued between frames, so the next frame is the one that sees it.
    eng::ScriptedInput::pressKey(eng::Key::Space);
    engine.frame(kFrame);
    EXPECT_TRUE(eng::Log::contains("Cinematic skipped"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(CinematicSkip::running(engine.scene()));
    play();
    EXPECT_EQ(RunReport::outcome(), "won");
    // The same 500 coins as an unskipped win: skipping must cost the player nothing and pay
    // nothing twice.
    EXPECT_EQ(eng::PreferenceStore::getInt("Coins"), 500);
    EXPECT_EQ(eng::PreferenceStore::getInt("DeerLevelCompleted"), 2);
    EXPECT_TRUE(camerSlowMo::cinematicPlayed) << "the skipped shot killed as the bullet camera's would";
}

TEST_F(TutorialAndKillCam, WithKillCamOffTheLastShotIsAnOrdinaryBulletAndTheLevelStillEnds) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    // Marks the tutorial as done, so the hunt runs without hints.
    eng::PreferenceStore::setInt("TutorialLevel", 1);
    eng::PreferenceStore::setString("KillCam", "off");
    start(1);
    play();
    EXPECT_EQ(RunReport::outcome(), "won");
    EXPECT_EQ(eng::PreferenceStore::getInt("Coins"), 500);
    EXPECT_FALSE(camerSlowMo::cinematicPlayed);
    EXPECT_FALSE(eng::Log::contains("Action camera takes the view"));
}

TEST_F(TutorialAndKillCam, WithEveryHitAnOrdinaryHitOnLevelSevenIsFilmedAndTheViewComesBack) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::PreferenceStore::setString("KillCam", "every hit");
    start(7);
    // The handover is recognised by its log line, which stays in the log, so the loop can't miss
    // it between two frames.
    playUntil([] { return eng::Log::contains("Action camera takes the view"); });
    ASSERT_TRUE(eng::Log::contains("Action camera takes the view"));
    auto* action = named("ActionCamera")->getComponent<eng::Camera>();
    EXPECT_TRUE(action->enabled());
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    // The rifle's camera is found by its path under the sniper. The view belongs to one camera at
    // a time, so the two enabled flags must swap here and swap back later.
    eng::Camera* rifleView =
        gm->finalSniper->transform().find("Head/MainCamera")->object().getComponent<eng::Camera>();
    EXPECT_FALSE(rifleView->enabled()) << "the action camera has the view";
    playUntil([] { return eng::Log::contains("Action camera hands the view back"); });
    EXPECT_TRUE(rifleView->enabled());
    EXPECT_FALSE(action->enabled());
    play();
    EXPECT_EQ(RunReport::outcome(), "won");
}

TEST_F(TutorialAndKillCam, ThePausePanelsKillCamButtonCyclesTheStoredChoice) {
    eng::PreferenceStore::setInt("TutorialLevel", 1);
    HuntingBot::mode = HuntingBot::Mode::Idle; // only closes the briefing
    start(2);
    // Waits at most 10 frames for the GUI and its pause button to exist before the menu is opened.
    playUntil([] { return GUIManager::Instance && GUIManager::Instance->pausebut; }, 10);
    GUIManager::Instance->PauseMenu();
    engine.frame(kFrame);
    eng::Object* picker = named("KillCam");
    ASSERT_NE(picker, nullptr);
    // Measured once and used for all three taps, so the button has to stay where it is while its
    // choice changes.
    const eng::Rect r = picker->getComponent<eng::RectTransform>()->screenRect();
    // Nothing is stored at first. The taps go through all three choices, and the third lands on
    // "last kill".
    const std::vector<std::string> expected{"every hit", "off", "last kill"};
    for (const std::string& want : expected) {
        // A tap takes two frames, one with the finger down and one with it lifted. Both calls must
        // name the same finger, here 4, and the choice is read after the second.
        eng::ScriptedInput::touchDown(4, eng::Vec2(r.x + r.w / 2, r.y + r.h / 2));
        engine.frame(kFrame);
        eng::ScriptedInput::touchLift(4);
        engine.frame(kFrame);
        EXPECT_EQ(eng::PreferenceStore::getString("KillCam"), want);
    }
}

} // namespace
