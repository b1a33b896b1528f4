// The last kill of a real level through the bullet camera: the hunting bot plays level 5 of the gameplay
// scene.
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/rifle/Gun.h"
#include "game/rifle/RadarMap.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRotation.h"
#include "game/rifle/camerSlowMo.h"
#include "game/wildlife/DeerMovement.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.f / 60.f;

// Collects the scales the bullet camera wrote to the log, in log order. rfind with position 0
// matches only at the start of a line, so text that merely mentions the prefix is skipped; stof
// then reads the number and ignores whatever follows it.
std::vector<float> notedScales() {
    std::vector<float> out;
    const std::string prefix = "Bullet camera: time scale ";
    for (const auto& l : eng::Log::lines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(std::stof(l.text.substr(prefix.size())));
    return out;
}

// The number of lines stands for "not found". A text that is absent therefore compares as later
// than any text that was found, and callers can test for presence by comparing with the size.
size_t lineIndex(const std::string& text) {
    const auto& lines = eng::Log::lines();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) return i;
    return lines.size();
}

class BulletCameraSceneTest : public HeadlessFixture {
  protected:
    // Content is registered and the bot's mode chosen before a test loads the scene. The seed
    // makes random choices repeatable, which a long bot-played level needs to give the same result
    // from run to run.
    BulletCameraSceneTest() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        usePhysicsDefaults();
        useMemoryStore();
        useScreen(1280, 720);
        eng::Random::seed(1);
        game::registerContent();
        HuntingBot::mode = HuntingBot::Mode::Hunt;
        useInput();
    }
    // The bot's mode is static and would otherwise still be set to hunting when the next test in
    // this process starts.
    ~BulletCameraSceneTest() override { HuntingBot::mode = HuntingBot::Mode::Off; }
};

TEST_F(BulletCameraSceneTest, LastKillOfLevelFiveGoesThroughTheCinematic) {
    // The level number has to be in the store before the scene loads, since loading sets the level
    // up from it.
    eng::PreferenceStore::setInt("StartDeerlevel", 5);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    eng::Ref<eng::Camera> playerView;
    eng::Ref<eng::Object> touch(engine.scene().find(camerSlowMo::kTouchRigName));
    ASSERT_TRUE(touch);
    eng::CanvasGroup* controls =
        touch->transform().child(0)->child(0)->object().getComponent<eng::CanvasGroup>();

    eng::Canvas* touchCanvas = touch->getComponent<eng::Canvas>();
    RadarMap* radar = engine.scene().findObjectOfType<RadarMap>(true);
    ASSERT_TRUE(touchCanvas && radar);

    // References and not plain pointers, because the bullet is destroyed while the loop is running
    // and a reference then tests as empty. The camera is held on its own since it outlives the
    // bullet.
    eng::Ref<eng::Object> bullet, camera;
    bool carriedUntilRelease = true, playerCoveredWhileFilming = true, sawStop = false;
    bool overlaysOffWhileFilming = true;
    int filmedFrames = 0;
    // At most 9000 frames, or 150 seconds of play at 60 frames a second; the loop leaves as soon
    // as the level is complete.
    for (int f = 0; f < 60 * 150; ++f) {
        engine.frame(kFrame);
        // Catches the special bullet in the first frame it is seen and collects what hangs on it.
        // The player's view is found by child position in the sniper rig, so a reordered rig
        // breaks this lookup.
        if (!bullet)
            if (bulletRotation* b = bulletRotation::insctance.get()) {
                bullet = &b->object();
                camera = b->MycameraPos.get();
                eng::Object* rig = GameManager::Instance ? GameManager::Instance->finalSniper.get() : nullptr;
                ASSERT_NE(rig, nullptr);
                playerView = rig->transform().child(2)->child(0)->object().getComponent<eng::Camera>();
                controls->setAlpha(0.f); // hidden for the shot; the cinematic brings them back
            }
        // Until the release sets camerashakebool, the camera must be a child of the bullet. The
        // result is gathered with &=, so one bad frame anywhere in the run makes the final check
        // fail.
        if (bullet && camera && !camerSlowMo::camerashakebool)
            carriedUntilRelease &= camera->transform().parent() == &bullet->transform();
        // The player's view and the overlays are judged only in frames where the bullet camera
        // films; filmedFrames proves later that there were such frames, as otherwise the flags
        // would pass untested.
        if (camera)
            if (auto* slowMo = camera->getComponent<camerSlowMo>(); slowMo && slowMo->filming()) {
                playerCoveredWhileFilming &= playerView && !playerView->enabled();
                overlaysOffWhileFilming &= !touchCanvas->enabled() && !radar->enabled();
                ++filmedFrames;
            }
        // Remembered as soon as it is seen, because the flag is cleared again by an impact and its
        // value after the loop would say little.
        sawStop |= Gun::EndSlowMobullet;
        if (GUIManager::Instance && GUIManager::Instance->isLevelCompleted) break;
    }

    ASSERT_TRUE(GUIManager::Instance && GUIManager::Instance->isLevelCompleted) << "the level is won";
    EXPECT_EQ(GameManager::deers, 0);
    ASSERT_TRUE(camera) << "the cinematic ran";
    EXPECT_TRUE(camerSlowMo::cinematicPlayed);
    EXPECT_TRUE(carriedUntilRelease);
    EXPECT_TRUE(sawStop);
    // The order of the cinematic in the log, and time through it: the rifle's hold, the impact, the end,
    // normal time, then the outcome panel stopping it.
    EXPECT_LT(lineIndex("Bullet camera released"), lineIndex("Slow bullet struck"));
    EXPECT_NE(lineIndex("of 'Cape_buffalo(Clone)'"), eng::Log::lines().size());
    // The second 0.02 is the rifle pulling the impact's 0.4 back while it still holds slow motion.
    // The whole list is compared, so an extra or repeated change fails too.
    const std::vector<float> expected{0.02f, 0.4f, 0.02f, 0.5f, 1.f, 0.f};
    EXPECT_EQ(notedScales(), expected);
    // Released near the animal: the camera object stays where it was let go, the body lies where it died.
    const auto bodies = engine.scene().findAllWithTag(eng::Name("DeerRagdoll"));
    // Stops the test before back(), which has no defined result on an empty list.
    ASSERT_FALSE(bodies.empty());
    eng::Object* body = bodies.back();
    EXPECT_EQ(camera->transform().parent(), nullptr);
    EXPECT_LT(glm::length(body->transform().position() - camera->transform().position()), 15.f);
    // The follow camera frames the body from above and looks at it.
    SmoothFollow* follow = camera->getComponentInChildren<SmoothFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->target[0].get(), body);
    eng::Transform& view = follow->transform();
    const eng::Vec3 toBody = body->transform().position() - view.position();
    // A dot product above 0.999 between unit vectors means the view points within about 2.6
    // degrees of the body.
    EXPECT_GT(glm::dot(view.forward(), eng::math::normalized(toBody)), 0.999f);
    EXPECT_GT(view.position().y - body->transform().position().y, 6.f);
    EXPECT_FALSE(camera->getComponent<eng::Animation>()->enabled()) << "the clip stopped at its last pose";
    EXPECT_TRUE(playerCoveredWhileFilming);
    EXPECT_GT(filmedFrames, 0);
    EXPECT_TRUE(overlaysOffWhileFilming) << "no touch buttons or radar over the cinematic";
    EXPECT_FLOAT_EQ(controls->alpha(), 1.f) << "the on-screen controls came back";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f) << "the level-complete panel stops time";
}

// A final shot that misses (the animal has gone from the line of fire): once the bullet camera stops, play
// goes on with the in-play overlay, the touch buttons and the radar back on screen.
TEST_F(BulletCameraSceneTest, AMissedFinalShotGivesThePlayerTheirScreenBack) {
    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    eng::Object* touch = engine.scene().find(camerSlowMo::kTouchRigName);
    ASSERT_NE(touch, nullptr);
    eng::Canvas* touchCanvas = touch->getComponent<eng::Canvas>();
    RadarMap* radar = engine.scene().findObjectOfType<RadarMap>(true);
    ASSERT_TRUE(touchCanvas && radar);

    eng::Ref<eng::Object> camera;
    eng::CanvasGroup* hud = nullptr;
    int f = 0;
    for (; f < 60 * 60 && !camera; ++f) {
        engine.frame(kFrame);
        if (bulletRotation* b = bulletRotation::insctance.get()) {
            camera = b->MycameraPos.get();
            HuntingBot::mode = HuntingBot::Mode::Idle; // one shot only
            // The animals are moved 40 units sideways in the frame the bullet appears, so its line
            // of fire is empty. Doing it earlier would let the bot aim at the new place.
            for (DeerMovement* m : engine.scene().findObjectsOfType<DeerMovement>(true))
                m->transform().setPosition(m->transform().position() + eng::Vec3(40, 0, 0));
            if (Gun* gun = engine.scene().findObjectOfType<Gun>()) hud = gun->gameplayGUI.get();
        }
    }
    ASSERT_TRUE(camera) << "the final shot was fired";
    ASSERT_NE(hud, nullptr);
    // Also answers false once the camera object is gone. After a miss the camera disappears with
    // its bullet, so the waiting loop below ends by either route.
    auto filming = [&] { return camera && camera->getComponent<camerSlowMo>()->filming(); };
    // Filming doesn't have to begin in the frame the bullet was found, so it gets up to ten more
    // frames.
    for (int g = 0; g < 10 && !filming(); ++g)
        engine.frame(kFrame);
    ASSERT_TRUE(filming());
    EXPECT_FLOAT_EQ(hud->alpha(), 0.f) << "the shot hides the in-play overlay";
    EXPECT_FALSE(touchCanvas->enabled());
    EXPECT_FALSE(radar->enabled());
    // Allows 18000 frames, five minutes at 60 frames a second, because slow motion stretches the
    // flight over many frames.
    for (int g = 0; g < 60 * 300 && filming(); ++g)
        engine.frame(kFrame);
    // A few frames more give the hand-back time to switch the overlay, touch canvas and radar on
    // again.
    engine.runFrames(5, kFrame);
    EXPECT_EQ(GameManager::deers, 1) << "the shot missed";
    EXPECT_FALSE(filming());
    EXPECT_FLOAT_EQ(hud->alpha(), 1.f);
    EXPECT_TRUE(touchCanvas->enabled());
    EXPECT_TRUE(radar->enabled());
}

} // namespace
