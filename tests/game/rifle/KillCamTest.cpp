/*
 * Checks the stored kill camera choice, what it sets on the action camera and the rifles, and how
 * a running action shot is skipped. The choice is kept as text in the preference store and turned
 * into flags by apply(). The skip ends the action and its slow motion, but must leave time alone
 * while it is stopped.
 */
#include "game/rifle/KillCamChoice.h"

#include "ActionCameraFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/rifle/CinematicSkip.h"
#include "game/rifle/Gun.h"

namespace {

class KillCamTest : public ActionCameraFixture {
  protected:
    // The store opens without a choice for each test, which the default checked in the first test
    // relies on.
    void SetUp() override {
        eng::PreferenceStore::open(":memory:");
        eng::InputSystem::install();
    }
    // Clears the scripted keys so that none is still pressed in the next test.
    void TearDown() override {
        eng::ScriptedInput::clear();
        eng::PreferenceStore::close();
    }
};

TEST_F(KillCamTest, TheStoredChoiceReadsBackAndAnythingElseIsLastKill) {
    EXPECT_EQ(KillCamChoice::stored(), KillCamChoice::Mode::LastKill);
    // LastKill comes last, after Off, so reading it back shows a stored value and not just the
    // default.
    for (auto m : {KillCamChoice::Mode::EveryHit, KillCamChoice::Mode::Off, KillCamChoice::Mode::LastKill}) {
        KillCamChoice::store(m);
        EXPECT_EQ(KillCamChoice::stored(), m);
    }
    eng::PreferenceStore::setString("KillCam", "sometimes");
    EXPECT_EQ(KillCamChoice::stored(), KillCamChoice::Mode::LastKill);
    EXPECT_TRUE(eng::Log::contains("'sometimes' is unknown"));
    // The choices form a ring: the one after Off is LastKill again.
    EXPECT_EQ(KillCamChoice::next(KillCamChoice::Mode::Off), KillCamChoice::Mode::LastKill);
}

TEST_F(KillCamTest, EachChoiceSetsTheActionCameraAndTheRifles) {
    build();
    Gun& gun = engine.scene().createObject("Rifle").addComponent<Gun>();
    struct Case {
        KillCamChoice::Mode mode;
        bool presets, noFinalShot;
    };
    // LastKill sets neither flag, EveryHit makes the camera hand out presets, and Off sets
    // ShootGun on the rifle. The order matters: Off follows EveryHit, so apply() must also take
    // the presets away again.
    for (const Case& c :
         {Case{KillCamChoice::Mode::LastKill, false, false}, Case{KillCamChoice::Mode::EveryHit, true, false},
          Case{KillCamChoice::Mode::Off, false, true}}) {
        KillCamChoice::apply(engine.scene(), c.mode);
        EXPECT_EQ(cam->HandOutPresets, c.presets) << KillCamChoice::text(c.mode);
        EXPECT_EQ(cam->GetPresets() != nullptr, c.presets) << KillCamChoice::text(c.mode);
        EXPECT_EQ(gun.ShootGun, c.noFinalShot) << KillCamChoice::text(c.mode);
    }
}

TEST_F(KillCamTest, AKeyPressSkipsARunningActionShotButNotTheOneJustStarted) {
    build();
    engine.scene().createObject("Skip").addComponent<CinematicSkip>();
    step();
    EXPECT_FALSE(CinematicSkip::skip(engine.scene())) << "nothing to skip";

    cam->ActionBullet(5.f);
    // Five seconds is far longer than the few frames stepped here, so only a skip can end the
    // shot.
    cam->SlowmotionNow(0.05f, 5.f);
    eng::ScriptedInput::pressKey(eng::Key::Space); // the same frame the shot began
    step();
    EXPECT_TRUE(cam->InAction);
    // One frame without a key, so the next press clearly comes after the shot's first frame.
    step();
    eng::ScriptedInput::pressKey(eng::Key::Return);
    step();
    EXPECT_FALSE(cam->InAction);
    // A skip has to undo all of it: the temporary camera goes, the player's camera is on again and
    // time runs at full speed.
    EXPECT_FALSE(cam->cameraTemp);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_FALSE(CinematicSkip::running(engine.scene()));
}

TEST_F(KillCamTest, ASkipWhilePausedKeepsTimeStopped) {
    build();
    engine.scene().createObject("Skip").addComponent<CinematicSkip>();
    // This static flag alone makes the skip find something to end; no action bullet is running.
    Gun::isSlowMoTrue = true; // the final shot holds its slow motion
    step();
    eng::Time::setTimeScale(0.f); // a panel stopped time
    EXPECT_TRUE(CinematicSkip::skip(engine.scene()));
    // Going back to 1 here would start the game again behind the open panel.
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_FALSE(Gun::isSlowMoTrue);
}

} // namespace
