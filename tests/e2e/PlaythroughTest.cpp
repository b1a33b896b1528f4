// Whole runs of the game through its real input path: the hunting bot plays levels, and a player's taps
// walk from the menu into a level and back.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

class Playthrough : public HeadlessFixture {
protected:
    Playthrough() : HeadlessFixture(kFrame, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
        useInput();
        eng::Random::seed(1);
    }
    ~Playthrough() override { HuntingBot::mode = HuntingBot::Mode::Off; }
    // Runs until the bot asks to stop or the frame budget is spent; returns the frames run.
    int play(int maxFrames) {
        int n = 0;
        while (!engine.quitRequested() && n < maxFrames) {
            engine.frame(kFrame);
            ++n;
        }
        return n;
    }
    void tap(const eng::Object& o) {
        auto* rt = o.getComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr);
        eng::Rect r = rt->screenRect();
        eng::ScriptedInput::touchDown(3, eng::Vec2(r.x + r.w / 2, r.y + r.h / 2));
        engine.frame(kFrame);
        eng::ScriptedInput::touchLift(3);
        engine.frame(kFrame);
    }
    eng::Object* named(const std::string& name) {
        for (auto& o : engine.scene().objects())
            if (o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
};

TEST_F(Playthrough, TheBotWinsLevelOneAndIsPaid) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    eng::PreferenceStore::setInt("Sniper", 1);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    play(60 * 60 * 4);
    EXPECT_EQ(RunReport::outcome(), "won");
    EXPECT_EQ(eng::PreferenceStore::getInt("Coins"), 500);
    EXPECT_EQ(eng::PreferenceStore::getInt("DeerLevelCompleted"), 2);
    EXPECT_LE(GameManager::deers, 0);
    // The last kill went through the bullet camera, and its body stays for the camera to frame.
    EXPECT_TRUE(eng::Log::contains("Bullet camera: time scale 0.4 (impact)"));
    EXPECT_NE(engine.scene().findWithTag("DeerRagdoll"), nullptr);
}

TEST_F(Playthrough, AHerdLevelEndsWithTheCinematicHandingTimeBack) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::PreferenceStore::setInt("StartDeerlevel", 5);
    eng::PreferenceStore::setInt("Sniper", 3);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    play(60 * 60 * 6);
    EXPECT_EQ(RunReport::outcome(), "won");
    EXPECT_EQ(RunReport::hitsHead + RunReport::hitsBody + RunReport::hitsLeg, 5);
    // The time scale runs through the cinematic in order.
    std::vector<std::string> seen;
    for (const auto& l : eng::Log::lines())
        if (l.text.rfind("Bullet camera: time scale", 0) == 0) seen.push_back(l.text);
    auto at = [&](const char* t) {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].find(t) != std::string::npos) return int(i);
        return -1;
    };
    EXPECT_GE(at("0.4 (impact)"), 0);
    EXPECT_GT(at("0.5 (end of the cinematic)"), at("0.4 (impact)"));
    EXPECT_GT(at("1 (the cinematic is over)"), at("0.5 (end of the cinematic)"));
}

TEST_F(Playthrough, AnIdlePlayerRunsOutOfTime) {
    HuntingBot::mode = HuntingBot::Mode::Idle;
    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    eng::PreferenceStore::setInt("Sniper", 1);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    play(60 * 60 * 4);
    EXPECT_EQ(RunReport::outcome(), "lost-time");
    EXPECT_TRUE(eng::Log::contains("Here it is"));
    EXPECT_EQ(eng::Time::timeScale(), 0.f); // the game-over panel stops time
    EXPECT_EQ(eng::PreferenceStore::getInt("Coins"), 0);
    EXPECT_EQ(RunReport::shots, 0);
    EXPECT_GT(GameManager::deers, 0);
}

TEST_F(Playthrough, FromTheMenuIntoALevelAndHome) {
    ASSERT_TRUE(engine.loadSceneNow(game::kMenuSceneIndex));
    engine.runFrames(3, kFrame);
    // The first run opens level 1 only.
    std::vector<eng::Button*> levels;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Level")
            if (auto* b = o->getComponent<eng::Button>()) levels.push_back(b);
    ASSERT_EQ(levels.size(), 12u);
    EXPECT_TRUE(levels[0]->interactable);
    EXPECT_FALSE(levels[1]->interactable);
    EXPECT_EQ(eng::PreferenceStore::getInt("Sniper"), 1);

    tap(levels[0]->object());
    engine.runFrames(2, kFrame);
    ASSERT_EQ(engine.scene().buildIndex(), game::kGameplaySceneIndex);
    EXPECT_EQ(eng::PreferenceStore::getInt("StartDeerlevel"), 1);

    // Close the briefing once its button shows, then pause and go home.
    int guard = 0;
    while (!named("StartButton") && guard++ < 60 * 20) engine.frame(kFrame);
    ASSERT_NE(named("StartButton"), nullptr);
    tap(*named("StartButton"));
    engine.runFrames(60, kFrame);
    ASSERT_NE(named("PauseButton"), nullptr);
    tap(*named("PauseButton"));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    ASSERT_NE(named("PauseMenuPanel"), nullptr);
    eng::Object* home = nullptr;
    for (auto* t : named("PauseMenuPanel")->transform().children())
        if (t->object().name() == "Home") home = &t->object();
    ASSERT_NE(home, nullptr);
    tap(*home);
    engine.runFrames(2, kFrame);
    EXPECT_EQ(engine.scene().buildIndex(), game::kMenuSceneIndex);
}

TEST_F(Playthrough, AnIdlePlayerAmongPredatorsIsKilled) {
    HuntingBot::mode = HuntingBot::Mode::Idle;
    eng::PreferenceStore::setInt("StartDeerlevel", 9);
    eng::PreferenceStore::setInt("Sniper", 1);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    play(60 * 60 * 3);
    EXPECT_EQ(RunReport::outcome(), "lost-death");
    EXPECT_TRUE(eng::Log::contains("Player dead: game over"));
    EXPECT_TRUE(eng::Log::contains("Here it is"));
}

} // namespace
