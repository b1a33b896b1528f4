/*
 * Exercises the action camera's rules: which preset it hands out, how it eases the time scale, how
 * it takes the view from other cameras and returns it, and how it keeps clear of walls and ground.
 * A test calls build(), which makes the player's camera beside the action camera and runs a frame,
 * then calls the camera directly and steps in frames of 1/50 s. The time scale is engine-wide, so
 * tests write it and read what the camera made of it. Call order matters: after SkipAction,
 * requests are ignored until the next GetPresets.
 */
#include "game/rifle/Ovik_ActionCamera.h"

#include "ActionCameraFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <cmath>
#include <set>

namespace {

using eng::Vec3;

class ActionCameraTest : public ActionCameraFixture {};

TEST_F(ActionCameraTest, RandomPicksNeverHandOutTheFirstPresetButAFixedIndexDoes) {
    build(3);
    std::set<Ovik_Bullet::ActionPreset*> seen;
    // The fixture seeds the random generator, so these draws repeat from run to run; 300 of them
    // leave practically no chance that one of two evenly drawn entries stays unseen.
    for (int i = 0; i < 300; ++i)
        seen.insert(cam->GetPresets());
    EXPECT_EQ(seen.count(cam->ActionPresets[0].get()), 0u);
    EXPECT_EQ(seen.size(), 2u) << "entries 1 and 2 are both drawn";

    cam->RandomIndex = false;
    cam->PresetIndex = 0;
    EXPECT_EQ(cam->GetPresets(), cam->ActionPresets[0].get());
    cam->PresetIndex = 7; // out of range: a random pick again
    for (int i = 0; i < 50; ++i)
        EXPECT_NE(cam->GetPresets(), cam->ActionPresets[0].get());
}

TEST_F(ActionCameraTest, NoPresetFromAnEmptyListOrWhenTheKillCamChoiceSaysNo) {
    build(0);
    EXPECT_EQ(cam->GetPresets(), nullptr);
    cam->ActionPresets.emplace_back(engine.scene().find("ActionCamera")->addComponent<Ovik_ActionPreset>());
    EXPECT_EQ(cam->GetPresets(), cam->ActionPresets[0].get())
        << "a one-entry list can only hand out that entry";
    // The switch wins over a list that could supply a preset, so a null result doesn't have to
    // mean an empty list.
    cam->HandOutPresets = false;
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

TEST_F(ActionCameraTest, TheTimeScaleIsPulledHalfwayBackEachFrameUnlessTheCameraIsOff) {
    build();
    eng::Time::setTimeScale(0.02f);
    step();
    // The gap to 1 is 0.98 and half of it is taken back: 0.02 + 0.49 = 0.51. The physics step
    // shrinks by the same factor, which keeps the number of steps per frame steady.
    EXPECT_NEAR(eng::Time::timeScale(), 0.51f, 1e-5f);
    EXPECT_NEAR(eng::Time::fixedDeltaTime(), Ovik_ActionCamera::initialFixedTimeStep * 0.51f, 1e-6f);
    // Nine more halvings leave 0.49 / 512, about 0.00096, just inside the tolerance of 0.001.
    step(9);
    EXPECT_NEAR(eng::Time::timeScale(), 1.f, 0.001f);

    cam->object().setActive(false);
    eng::Time::setTimeScale(0.02f);
    step(5);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.02f);
}

TEST_F(ActionCameraTest, AnotherTimeSystemKeepsTheScaleUntilASlowMotionIsAsked) {
    build();
    cam->HaveAnotherTimeSytem = true;
    eng::Time::setTimeScale(0.3f);
    step(3);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.3f);
    // Slowmotion only sets a target, so the next frame goes halfway from 0.3 to 0.1 and lands on
    // 0.2.
    cam->Slowmotion(0.1f, 5.f);
    step();
    EXPECT_NEAR(eng::Time::timeScale(), 0.2f, 1e-5f);
}

TEST_F(ActionCameraTest, SlowNowDropsAtOnceHoldsForItsRealTimeThenHalvesTheGapEachFrame) {
    build();
    cam->SlowmotionNow(0.1f, 1.6f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.1f);
    // 1.6 / 0.02 is 80 frames, so 79 are held. Rounding comes before the cast because a float
    // quotient a hair under 80 would be cut to 79. The hold counts real time; at scale 0.1 a hold
    // in game time would last ten times as many frames.
    const int held = int(std::round(1.6f / kDt)) - 1; // frames before 1.6 real seconds have passed
    step(held);
    EXPECT_NEAR(eng::Time::timeScale(), 0.1f, 1e-5f);
    step(2); // the frame that reaches 1.6 s still eases to 0.1, then the target is 1 again
    EXPECT_NEAR(eng::Time::timeScale(), 0.55f, 1e-5f);
    step();
    EXPECT_NEAR(eng::Time::timeScale(), 0.775f, 1e-5f);
}

TEST_F(ActionCameraTest, AnActionTakesTheViewKeepsOthersOffAndHandsItBackWhenItsTimeIsUp) {
    build();
    cam->ActionBullet(1.f);
    EXPECT_TRUE(cam->InAction);
    EXPECT_TRUE(own->enabled());
    EXPECT_FALSE(playerCam->enabled());
    EXPECT_FALSE(playerListener->enabled());
    // The cameras switch inside ActionBullet, but the spot light is matched to the own camera
    // during a frame, both here and when the action ends.
    step();
    EXPECT_TRUE(spot->enabled()) << "the spot light follows the own camera";

    playerCam->setEnabled(true); // someone else switches it on mid-action
    step();
    EXPECT_FALSE(playerCam->enabled());

    // Fifty frames on top of the two above take the action past its one second.
    step(int(1.f / kDt));
    EXPECT_FALSE(cam->InAction);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_TRUE(playerListener->enabled());
    EXPECT_FALSE(own->enabled());
    step();
    EXPECT_FALSE(spot->enabled());
}

TEST_F(ActionCameraTest, TheRiflesOverlaysHideWhileItFilmsAndOnlyThoseItHidComeBack) {
    build();
    eng::Object& scope = engine.scene().createObject("Scope");
    eng::Object& spare = engine.scene().createObject("SpareScope");
    // Already hidden before the action, so it must not count among the objects the camera has to
    // show again.
    spare.setActive(false);
    cam->HideWhileFilming = {eng::Ref<eng::Object>(&scope), eng::Ref<eng::Object>(&spare)};
    cam->ActionBullet(1.f);
    EXPECT_FALSE(scope.activeSelf());
    cam->ClearTarget();
    EXPECT_TRUE(scope.activeSelf());
    EXPECT_FALSE(spare.activeSelf()) << "it was off before the shot";
}

TEST_F(ActionCameraTest, AChangedCameraCountRestoresNothing) {
    build();
    cam->ActionBullet(5.f);
    // The states to restore are remembered by position in the camera list, and one more camera
    // makes that list a different length. The action still ends, but no camera is switched.
    engine.scene().createObject("LateCamera").addComponent<eng::Camera>();
    cam->ClearTarget();
    EXPECT_FALSE(playerCam->enabled()) << "positions no longer match the remembered states";
    EXPECT_FALSE(cam->cameraTemp);
}

TEST_F(ActionCameraTest, SwitchedOffMidActionItHandsTheViewBack) {
    build();
    cam->ActionBullet(5.f);
    // The view returns within this call. An inactive camera gets no further frames, so a hand-back
    // left to the next frame would not happen.
    cam->object().setActive(false);
    EXPECT_TRUE(playerCam->enabled());
    EXPECT_FALSE(cam->InAction);
}

TEST_F(ActionCameraTest, ASkipEndsActionAndSlowMotionAndIgnoresTheRestOfThatShot) {
    build();
    cam->ActionBullet(5.f);
    cam->SlowmotionNow(0.05f, 3.f);
    cam->SkipAction();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_TRUE(playerCam->enabled());
    cam->ActionBullet(2.f);
    cam->SlowmotionNow(0.1f, 1.f);
    EXPECT_FALSE(cam->InAction) << "the skipped shot's later requests are dropped";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    // Three frames at exactly 1 show that the dropped SlowmotionNow left no target behind to ease
    // towards later.
    step(3);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    // Called for its side effect alone: asking for a preset marks a new shot and ends the ignoring
    // that SkipAction began.
    cam->GetPresets(); // a new bullet
    cam->ActionBullet(2.f);
    EXPECT_TRUE(cam->InAction);
}

TEST_F(ActionCameraTest, AnObstaclePullsTheCameraInAndTheGroundLiftsIt) {
    build();
    eng::Scene& s = engine.scene();
    s.beginBuild();
    eng::Object& wall = s.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 0, -4));
    // The wall spans z from -4.1 to -3.9. The distance is measured from the target at the origin,
    // so the face at -3.9 gives a length of 3.9 and the camera ends up there.
    wall.addComponent<eng::BoxCollider>().setSize(Vec3(10, 10, 0.2f));
    s.endBuild();
    eng::Physics::syncTransforms();

    // Looking along +z at the origin from 10 units behind it, through the wall.
    cam->ActionBullet(10.f);
    cam->SetLookAtPosition(Vec3(0));
    cam->SetPosition(Vec3(0, 0, -10), false);
    cam->transform().lookAt(Vec3(0));
    cam->Length = 15.f;
    step(2);
    EXPECT_TRUE(cam->onWallCollision);
    EXPECT_NEAR(cam->lengthCast, 3.9f, 0.05f) << "the near face of the wall";
    EXPECT_NEAR(cam->transform().position().z, -3.9f, 0.05f);

    // Standing just above a floor: the target height is lifted to 1 unit above it.
    s.beginBuild();
    eng::Object& floor = s.createObject("Floor");
    floor.transform().setPosition(Vec3(0, -20.5f, 20));
    // The floor's top is at -20.5 + 0.5 = -20, so the position at -19.6 is only 0.4 above it and
    // has to rise to -19.
    floor.addComponent<eng::BoxCollider>().setSize(Vec3(20, 1, 20));
    s.endBuild();
    wall.setActive(false);
    cam->SetLookAtPosition(Vec3(0, -19.5f, 30));
    cam->SetPosition(Vec3(0, -19.6f, 20), false);
    eng::Physics::syncTransforms();
    // The flag still holds the result of the wall part and is cleared by hand, so the floor part
    // starts without a collision.
    cam->onWallCollision = false;
    cam->Damping = 0.f; // hold the camera still so only the target moves
    step();
    EXPECT_NEAR(cam->cameraPosition.y, -19.f, 0.01f);
}

} // namespace
