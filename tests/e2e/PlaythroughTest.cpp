// Whole runs of the game through its real input path: the hunting bot plays levels, and a player's taps
// walk from the menu into a level and back.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/HuntingBot.h"
#include "game/bot/MenuBot.h"
#include "game/content/Content.h"
#include "game/frontend/MenuManager.h"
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
    // Buffalo take more than one hit: the wounded run, and the five need more than five hits.
    EXPECT_GT(RunReport::hitsHead + RunReport::hitsBody + RunReport::hitsLeg, 5);
    EXPECT_TRUE(eng::Log::contains("wounded"));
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
    MenuManager* menu = MenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->levelsbut.size(), 12u);
    EXPECT_TRUE(menu->levelsbut[0]->interactable);
    EXPECT_FALSE(menu->levelsbut[1]->interactable);
    EXPECT_EQ(eng::PreferenceStore::getInt("Sniper"), 1);

    // Play, choose the shown rifle, pick level 1 on the map and go hunting through the loading bar.
    tap(*named("PlayButton"));
    tap(*named("Select"));
    ASSERT_NE(named("LevelButton1"), nullptr);
    tap(*named("LevelButton1"));
    EXPECT_TRUE(menu->gohunt->interactable);
    tap(*named("GoHunt"));
    ASSERT_NE(named("LoadingPanel"), nullptr);
    int guard = 0;
    while (engine.scene().buildIndex() != game::kGameplaySceneIndex && guard++ < 60 * 3)
        engine.frame(kFrame);
    ASSERT_EQ(engine.scene().buildIndex(), game::kGameplaySceneIndex);
    EXPECT_NEAR(float(guard) * kFrame, 1.5f, 0.1f); // the loading bar takes about a second and a half
    EXPECT_EQ(eng::PreferenceStore::getInt("StartDeerlevel"), 1);

    // Close the briefing once its button shows, then pause and go home.
    guard = 0;
    while (!named("StartButton") && guard++ < 60 * 20)
        engine.frame(kFrame);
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
    ASSERT_NE(MenuManager::Instance, nullptr);
    EXPECT_TRUE(MenuManager::Instance->mainMenuPanel->activeInHierarchy());
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(Playthrough, TheBotWinsThroughTheMenuAndNextLevelOpensLevelTwo) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    MenuBot::active = true;
    HuntingBot::untilLevel = 2; // after level 1 it presses next level
    ASSERT_TRUE(engine.loadSceneNow(game::kStartupSceneIndex));
    // Run until the menu shows again after the won level.
    bool played = false;
    int n = 0;
    for (; n < 60 * 60 * 4; ++n) {
        engine.frame(kFrame);
        played |= engine.scene().buildIndex() == game::kGameplaySceneIndex;
        if (played && engine.scene().buildIndex() == game::kMenuSceneIndex) break;
    }
    MenuBot::active = false;
    HuntingBot::untilLevel = 0;
    ASSERT_TRUE(played);
    ASSERT_EQ(engine.scene().buildIndex(), game::kMenuSceneIndex);
    EXPECT_EQ(eng::PreferenceStore::getInt("DeerLevelCompleted"), 2);
    // The bot claims the day's bonus before it plays; the won level pays 500 on top.
    EXPECT_EQ(eng::PreferenceStore::getInt("Coins"), MenuManager::kBonusCoins + 500);
    EXPECT_TRUE(eng::Log::contains("Menu bot: pressed DAILY BONUS"));
    engine.runFrames(2, kFrame);
    MenuManager* menu = MenuManager::Instance;
    ASSERT_NE(menu, nullptr);
    // Next level opened the rifle selection; choosing opens the map with level 2 open and highlighted.
    EXPECT_TRUE(menu->weaponsPanel->activeInHierarchy());
    tap(*named("Select"));
    EXPECT_TRUE(menu->levelSelectionPanel->activeInHierarchy());
    EXPECT_TRUE(menu->levelsbut[1]->interactable);
    EXPECT_FALSE(menu->levelsbut[2]->interactable);
    EXPECT_TRUE(menu->glowslevs[1]->activeSelf());
    EXPECT_EQ(eng::PreferenceStore::getInt("StartDeerlevel"), 2);
    EXPECT_TRUE(eng::Log::contains("Menu bot: pressed GO HUNT"));
    EXPECT_TRUE(eng::Log::contains("Hunting bot: pressed NextLevel"));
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

// With no animal in sight for a while (a wall stands in front of the rifle), the bot walks towards the
// nearest one through the movement axis, and says so; it stops once it sees one or the wall holds it.
TEST_F(Playthrough, TheBotWalksToAVantagePointWhenItSeesNoAnimal) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    eng::PreferenceStore::setInt("Sniper", 1);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    engine.runFrames(30, kFrame);
    eng::Object* rig = GameManager::Instance ? GameManager::Instance->finalSniper.get() : nullptr;
    ASSERT_NE(rig, nullptr);
    const eng::Vec3 start = rig->transform().position();
    // A wall 12 m ahead across the line to the herd, too high to see over.
    const eng::Vec3 facing = rig->transform().forward();
    const eng::Vec3 ahead = eng::math::normalized(eng::Vec3(facing.x, 0, facing.z));
    eng::Object& wall = engine.scene().createObject("Wall");
    wall.setTag("Enivorment");
    wall.transform().setPosition(start + ahead * 12.f + eng::Vec3(0, 2, 0));
    wall.transform().setRotation(eng::math::lookRotation(ahead));
    wall.addComponent<eng::BoxCollider>().setSize(eng::Vec3(60, 14, 1));
    play(60 * 20);
    EXPECT_TRUE(eng::Log::contains("bot: no animal in sight for 6 s; walks towards"));
    const eng::Vec3 now = rig->transform().position();
    EXPECT_GT(glm::dot(now - start, ahead), 4.f) << "it walked towards the herd";
    EXPECT_LT(glm::dot(now - start, ahead), 12.f) << "the wall holds it";
    EXPECT_EQ(RunReport::shots, 0) << "nothing was in sight to shoot";
}

} // namespace
