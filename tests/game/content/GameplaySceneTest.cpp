#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/ColorCorrection.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Content.h"
#include "game/content/Tuning.h"
#include "game/level/GameManager.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/rifle/Gun.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

class GameplaySceneTest : public HeadlessFixture {
protected:
    GameplaySceneTest() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }

    void start(int level, int rifle) {
        if (level) eng::PreferenceStore::setInt("StartDeerlevel", level);
        if (rifle) eng::PreferenceStore::setInt("Sniper", rifle);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    }
    eng::Object* find(const char* path) { return engine.scene().find(path); }
    static bool active(eng::Object* o) { return o && o->activeInHierarchy(); }
    eng::Object* child(const char* parent, int i) {
        for (auto& o : engine.scene().objects())
            if (o->name() == parent && !o->transform().parent())
                if (auto* c = o->transform().child(i)) return &c->object();
        return nullptr;
    }
};

TEST_F(GameplaySceneTest, LevelSixSetsUpItsGroundRifleAndCountdown) {
    start(6, 3);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->n, 6);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper3.get());
    EXPECT_TRUE(active(child("Environments", 0)));
    EXPECT_TRUE(active(child("Environments", 1)));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(active(child("WayPoints", i)), i == 5) << i;
    EXPECT_FLOAT_EQ(Timer::timeLeft, game::tuning::kLevels[5].countdownSeconds);
    eng::Vec3 spawn = child("SpawnPoints", 5)->transform().position();
    EXPECT_NEAR(glm::length(gm->finalSniper->transform().position() - spawn), 0.f, 1e-3f);
    EXPECT_FALSE(GameManager::levelsActivated);
    EXPECT_FALSE(active(child("Levels", 5)));

    engine.runFrames(int(1.05f / kFrame), kFrame);
    EXPECT_TRUE(active(child("Levels", 5)));
    EXPECT_TRUE(GameManager::levelsActivated);
    EXPECT_TRUE(eng::Log::contains("Level 6 activated"));
}

TEST_F(GameplaySceneTest, LevelOneUsesOnlyTheFirstEnvironment) {
    start(0, 0); // nothing stored: level 1, the scene's preset rifle
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->n, 1);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper1.get());
    EXPECT_TRUE(active(child("Environments", 0)));
    EXPECT_FALSE(active(child("Environments", 1)));
}

TEST_F(GameplaySceneTest, OutOfRangeLevelAndRifleKeepTheBriefingState) {
    start(13, 7);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper1.get()); // the scene's preset
    EXPECT_FALSE(active(child("Environments", 0)));
    engine.runFrames(120, kFrame);
    EXPECT_FALSE(GameManager::levelsActivated);
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(active(child("Levels", i)));
    EXPECT_TRUE(eng::Log::contains("Level 13 is outside 1..12"));
}

TEST_F(GameplaySceneTest, BriefingTypesTheObjectiveThenHandsOverToPlay) {
    start(6, 3);
    GameManager* gm = GameManager::Instance;
    auto* typer = gm->object().getComponent<TextTyper>();
    ASSERT_NE(typer, nullptr);
    const std::string objective = "Hunt Down Six Rhinoceros within Time to Complete The Level.";
    EXPECT_EQ(typer->message, objective);
    eng::Object* rig = gm->finalSniper.get();
    EXPECT_FALSE(rig->activeSelf());

    // The panel slides in after 1 s; each letter takes its pause plus a frame.
    engine.runFrames(int(1.1f / kFrame), kFrame);
    auto* panel = typer->Instructions.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getComponent<eng::Animator>()->getBool("panelDown"));
    const float typing = float(objective.size()) * (typer->letterPause + kFrame);
    engine.runFrames(int(typing * 0.5f / kFrame), kFrame);
    EXPECT_LT(typer->textComp->text.size(), objective.size());
    EXPECT_FALSE(typer->button->activeSelf());
    engine.runFrames(int(typing * 0.7f / kFrame) + 10, kFrame);
    EXPECT_EQ(typer->textComp->text, objective);
    EXPECT_TRUE(typer->button->activeSelf());
    EXPECT_GT(panel->getComponent<eng::RectTransform>()->anchoredPosition().y, -1000.f);

    typer->button->getComponent<eng::Button>()->click();
    EXPECT_TRUE(rig->activeInHierarchy());
    EXPECT_FALSE(TextTyper::chkTrue);
    engine.runFrames(int(0.55f / kFrame), kFrame);
    EXPECT_TRUE(TextTyper::chkTrue);
    EXPECT_TRUE(typer->timer->activeSelf());
    EXPECT_TRUE(typer->TouchControls->getComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(typer->TargetGraphicRaycaster->enabled());
    auto* gun = rig->transform().child(2)->child(2)->object().getComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->object().activeInHierarchy());
    float left = Timer::timeLeft;
    engine.runFrames(60, kFrame);
    EXPECT_NEAR(Timer::timeLeft, left - 1.f, 0.05f);
}

TEST_F(GameplaySceneTest, InfraredButtonTogglesTheRifleCameraEffect) {
    start(2, 2);
    GameManager* gm = GameManager::Instance;
    auto* effect = gm->finalSniper->transform().child(2)->child(0)->object().getComponent<eng::ColorCorrection>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->enabled());
    gm->InfraredFunc();
    EXPECT_TRUE(effect->enabled());
    EXPECT_EQ(eng::Log::lines().back().text, "false");
    gm->InfraredFunc();
    EXPECT_FALSE(effect->enabled());
    EXPECT_EQ(eng::Log::lines().back().text, "true");
}

} // namespace

namespace {

TEST_F(GameplaySceneTest, ABulletThroughAnAnimalsChestKillsIt) {
    start(2, 1);
    engine.runFrames(int(1.1f / kFrame), kFrame);
    ASSERT_EQ(GameManager::deers, 2);
    // Fire the level's bullet template from 30 m straight at the first animal's chest.
    eng::Object* animal = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Dear(Clone)") animal = o.get();
    ASSERT_NE(animal, nullptr);
    eng::Object* chest = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->compareTag("body") && o->transform().isChildOf(animal->transform())) chest = o.get();
    ASSERT_NE(chest, nullptr);
    eng::Vec3 target = chest->transform().position();
    eng::Vec3 from = target + eng::Vec3(0, 0.5f, -30.f);
    eng::Templates::spawn("Bullet1", from, eng::math::lookRotation(target - from));
    engine.runFrames(30, kFrame);
    EXPECT_EQ(GameManager::deers, 1);
    EXPECT_EQ(eng::PreferenceStore::getInt("TotalScore"), game::tuning::kBodyPoints);
}

} // namespace
