/*
 * Checks how look input, recoil, sway and movement turn into the pose of the rig and its camera.
 * Input moves the targets rotationXtemp and rotationYtemp, and rotationX and rotationY follow them
 * by a third of the distance per frame at full time scale; the kick stunY is added on top and
 * decays by itself. Move, Jump and Boost go to a CharacterMotor if there is one. Rigs built with
 * input = false have no input reader, so values set through Aim stay in force until the test
 * changes them.
 */
#include "RifleFixture.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

using eng::ScriptedInput;
using eng::Time;
using eng::Vec2;
using eng::Vec3;

namespace {

class LookControllerTest : public RifleFixture {};

TEST_F(LookControllerTest, AKickDecaysByOneTwentiethEachFrame) {
    Rig r = buildRig({.input = false});
    step();
    r.look->Stun(10.f);
    step();
    EXPECT_FLOAT_EQ(r.look->stunY, 9.5f);
    // Twenty frames in all, with the one above: 10 * 0.95^20 is about 3.58.
    step(19);
    EXPECT_NEAR(r.look->stunY, 10.f * std::pow(0.95f, 20.f), 1e-4f);
    EXPECT_NEAR(r.look->stunY, 3.58f, 0.01f);
}

TEST_F(LookControllerTest, KickAndPitchLookUp) {
    Rig r = buildRig({.input = false});
    step();
    r.look->Stun(10.f);
    step();
    EXPECT_GT(r.root->transform().forward().y, 0.1f);
    // The kick is removed so that the pitch acts alone. Setting target and current value together
    // skips the smoothing; at -20 degrees forward().y is about -0.34.
    r.look->stunY = 0.f;
    r.look->rotationYtemp = r.look->rotationY = -20.f;
    step();
    EXPECT_LT(r.root->transform().forward().y, -0.3f);
}

TEST_F(LookControllerTest, HoldingTheBreathEasesTheSwayOutAndBackIn) {
    Rig r = buildRig();
    step();
    r.gun->Zooming = true; // the rifle switches the sway on while zoomed
    // Gives the rifle time to switch the sway on and the sway time to build up.
    step(60);
    ASSERT_TRUE(r.look->Noise);
    EXPECT_FLOAT_EQ(r.look->breathHolderValtarget, 1.f);
    EXPECT_NE(r.look->noisedeltaX, 0.f);

    ScriptedInput::holdKey(eng::Key::LeftShift);
    // About 31 frames bring the factor from 1 to below 0.05. The target flips at once; the factor
    // eases after it.
    step(31);
    EXPECT_FLOAT_EQ(r.look->breathHolderValtarget, 0.f);
    EXPECT_LT(r.look->breathHolderVal, 0.05f);
    // Held breath: the sway no longer moves the aim.
    const float yaw = r.look->rotationXtemp, pitch = r.look->rotationYtemp;
    step();
    EXPECT_NEAR(r.look->rotationXtemp, yaw, 0.005f);
    EXPECT_NEAR(r.look->rotationYtemp, pitch, 0.005f);

    ScriptedInput::releaseKey(eng::Key::LeftShift);
    step(31);
    EXPECT_FLOAT_EQ(r.look->breathHolderValtarget, 1.f);
    EXPECT_GT(r.look->breathHolderVal, 0.95f);

    r.gun->Zooming = false;
    // Two frames: the rifle has to clear Noise before the controller sets the sway back to zero.
    step(2);
    EXPECT_FALSE(r.look->Noise);
    EXPECT_EQ(r.look->noisedeltaX, 0.f);
    EXPECT_EQ(r.look->noisedeltaY, 0.f);
}

struct WrapCase {
    float yaw, target;
    float yawAfter, targetAfter;
};

// From 359 towards 370, a third of the way is 362.7, past a full turn, so both values go to 0 and
// the remaining distance is dropped. From 359 towards 362 the step lands on 360 exactly, which
// also counts. From 300 towards 330 it reaches 310 and the target stays.
TEST_F(LookControllerTest, AFullTurnSnapsYawAndTargetToZero) {
    const WrapCase cases[] = {
        {359.f, 370.f, 0.f, 0.f}, // the target beyond 360 loses its excess
        {359.f, 362.f, 0.f, 0.f}, // reaching 360 exactly
        {-359.f, -370.f, 0.f, 0.f},       {300.f, 330.f, 310.f, 330.f}, // no wrap
        {-300.f, -330.f, -310.f, -330.f},
    };
    Rig r = buildRig({.input = false});
    step();
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.target);
        r.look->rotationX = c.yaw;
        r.look->rotationXtemp = c.target;
        step();
        EXPECT_NEAR(r.look->rotationX, c.yawAfter, 1e-3f);
        EXPECT_NEAR(r.look->rotationXtemp, c.targetAfter, 1e-3f);
    }
}

TEST_F(LookControllerTest, PitchTargetIsClampedSoItDoesNotWindUpButYawTargetIsNot) {
    Rig r = buildRig({.input = false});
    r.look->maximumX = 90.f;
    step();
    r.look->Aim({2.f, 2.f}); // 30 degrees a frame each way
    step(5);
    // Five frames of 30 degrees. The yaw target runs past maximumX; the yaw itself would be near
    // 98 by now and is held at 90.
    EXPECT_FLOAT_EQ(r.look->rotationXtemp, 150.f);
    EXPECT_FLOAT_EQ(r.look->rotationX, 90.f);
    EXPECT_FLOAT_EQ(r.look->rotationYtemp, 60.f);
    EXPECT_LE(r.look->rotationY, 60.f);
    r.look->Aim({0.f, -1.f});
    step();
    // 60 - 15 = 45. An unclamped target would stand at 150 and need several frames before the view
    // came down.
    EXPECT_FLOAT_EQ(r.look->rotationYtemp, 45.f); // straight back down from the limit
}

TEST_F(LookControllerTest, LookInputWaitsWhileTimeIsStoppedAndCrawlsInSlowMotion) {
    Rig r = buildRig({.input = false});
    step();
    Time::setTimeScale(0.f);
    r.look->Aim({1.f, 0.f});
    step(10);
    EXPECT_FLOAT_EQ(r.look->rotationX, 0.f);
    // The target still collects 15 degrees in each of the ten frames, while the view does not move
    // at all.
    EXPECT_FLOAT_EQ(r.look->rotationXtemp, 150.f);

    r.look->Aim({0.f, 0.f});
    Time::setTimeScale(1.f);
    step();
    EXPECT_FLOAT_EQ(r.look->rotationX, 50.f); // caught up a third of the way

    Time::setTimeScale(0.02f);
    // The follow step is scaled by time: a third of the remaining 100 degrees times 0.02 is about
    // 0.67.
    step();
    EXPECT_NEAR(r.look->rotationX, 50.f + (150.f - 50.f) / 3.f * 0.02f, 1e-4f);
}

TEST_F(LookControllerTest, LookInputFromTheMouseAxesTurnsTheRig) {
    Rig r = buildRig();
    // A start rotation other than zero shows whether the turn is added to it or replaces it.
    r.root->transform().setLocalRotation(eng::math::euler(0, 30.f, 0));
    step();
    ScriptedInput::setAxis("Mouse X", 1.f);
    step(3);
    ScriptedInput::setAxis("Mouse X", 0.f);
    // With the axis back at 0 the target rests, and sixty frames let the view catch up with it.
    step(60);
    EXPECT_NEAR(r.look->rotationX, r.look->rotationXtemp, 1e-3f);
    EXPECT_GE(r.look->rotationXtemp, 30.f);
    // The turn adds to the rig's rotation at start.
    EXPECT_NEAR(eng::math::toEuler(r.root->transform().localRotation()).y, 30.f + r.look->rotationX, 0.01f);
}

TEST_F(LookControllerTest, ClampAngleUnwrapsOnceThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn is added or taken off before the clamp: -370 becomes -10, but -720 becomes -360 and
    // ends at -60. 400 becomes 40 even where the limits reach 360, so the unwrapping does not
    // depend on them.
    const Case cases[] = {{-370.f, -60.f, 60.f, -10.f}, {370.f, -60.f, 60.f, 10.f},
                          {-720.f, -60.f, 60.f, -60.f}, {100.f, -60.f, 60.f, 60.f},
                          {400.f, -360.f, 360.f, 40.f}, {0.f, -60.f, 60.f, 0.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FPSController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

struct MoveCase {
    Vec3 input;
    Vec3 expected;
};

TEST_F(LookControllerTest, MoveInputIsWeakenedQuadraticallyAndCutToOne) {
    const float d = std::sqrt(0.5f);
    // The direction is kept and the length, cut to 1, is squared: 0.5 gives 0.25, while 1.41 is
    // cut to 1, or about 0.71 per axis. A length of exactly 1 passes unchanged, and zero input
    // must stay zero instead of being divided by its length.
    const MoveCase cases[] = {
        {{0.5f, 0, 0}, {0.25f, 0, 0}}, // half input, quarter speed
        {{1, 0, 1}, {d, 0, d}},        // diagonal 1.41: full, not faster
        {{0, 0, 2}, {0, 0, 1}},        {{0.6f, 0, 0.8f}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},
    };
    Rig r = buildRig({.input = false});
    CharacterMotor& motor = r.root->addComponent<CharacterMotor>();
    step();
    r.look->motor = &motor;
    for (const MoveCase& c : cases) {
        r.look->Move(c.input);
        // The raw input is remembered, before it is weakened or cut.
        EXPECT_EQ(r.look->direction, c.input);
        EXPECT_NEAR(motor.inputMoveDirection.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(motor.inputMoveDirection.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(motor.inputMoveDirection.z, c.expected.z, 1e-5f);
    }
}

TEST_F(LookControllerTest, MoveFollowsOnlyTheYawOfTheTurnedObject) {
    Rig r = buildRig({.input = false});
    CharacterMotor& motor = r.root->addComponent<CharacterMotor>();
    eng::Object& head = scene.createObject("Head", r.root);
    r.look->FPSmain = &head;
    step();
    r.look->motor = &motor;
    // Yaw 90 turns forward to +X. If the pitch of 30 counted too, x would shrink to about 0.87 and
    // y would no longer be 0.
    head.transform().setLocalRotation(eng::math::euler(-30.f, 90.f, 0)); // looking up and to the right
    r.look->Move({0, 0, 1});
    EXPECT_NEAR(motor.inputMoveDirection.x, 1.f, 1e-4f);
    EXPECT_NEAR(motor.inputMoveDirection.y, 0.f, 1e-4f);
    EXPECT_NEAR(motor.inputMoveDirection.z, 0.f, 1e-4f);
}

TEST_F(LookControllerTest, WithoutAMotorMoveOnlyRemembersTheInput) {
    Rig r = buildRig({.input = false});
    step();
    r.look->Move({1, 0, 0});
    // Both must simply return when there is no motor to pass the value to.
    r.look->Jump(true);
    r.look->Boost(2.f);
    EXPECT_EQ(r.look->direction, Vec3(1, 0, 0));
}

TEST_F(LookControllerTest, AtRestTheCameraSettlesPointThreeAboveItsRestPose) {
    Rig r = buildRig({.input = false, .motor = true});
    // Three seconds are enough for the camera to come to rest; the expected height is its rest
    // pose of 0.7 plus 0.3.
    step(int(3.f / kDt));
    const Vec3 p = r.camera->transform().localPosition();
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_NEAR(p.y, 0.7f + 0.3f, 2e-3f);
    EXPECT_NEAR(p.z, 0.f, 1e-3f);
}

TEST_F(LookControllerTest, WalkingBobsTheCamera) {
    Rig r = buildRig({.motor = true});
    // The first second lets the camera settle and the next one gets the walk going, so neither
    // transition widens the range measured below.
    step(int(1.f / kDt));
    ScriptedInput::setAxis("Vertical", 1.f);
    step(int(1.f / kDt));
    // Starts with extremes no camera position reaches, so the first sample replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < int(2.f / kDt); ++i) {
        step();
        const Vec3 p = r.camera->transform().localPosition();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_GT(r.root->transform().position().z, 5.f);
    EXPECT_GT(maxX - minX, 0.05f);
    EXPECT_GT(maxY - minY, 0.1f);
    // The bob goes downwards from the resting height and must not lift the camera above it by more
    // than a centimetre.
    EXPECT_LT(maxY, 0.7f + 0.3f + 0.01f);
}

TEST_F(LookControllerTest, TheBoltsCameraRollEasesBackToZero) {
    Rig r = buildRig({.input = false, .motor = true});
    step(10);
    r.look->CameraForceRotation({0, 0, 20});
    step(int(1.f / kDt));
    // Still above zero but under a tenth of the 20 degrees: it eases out without swinging past.
    EXPECT_GT(r.look->localCameraRotationOffset.z, 0.f);
    EXPECT_LT(r.look->localCameraRotationOffset.z, 2.f);
}

TEST_F(LookControllerTest, HideGunSwitchesTheRifleCamera) {
    Rig r = buildRig({.input = false});
    // Otherwise the rifle itself could switch this camera from its zoom state and blur what
    // HideGun does.
    r.gun->HideGunWhileZooming = false;
    step();
    r.look->HideGun(false);
    EXPECT_FALSE(r.gunView->enabled());
    // The argument is the wanted visibility: true shows the rifle, false hides it.
    r.look->HideGun(true);
    EXPECT_TRUE(r.gunView->enabled());
    r.look->GunView = nullptr;
    r.look->HideGun(false); // nothing to hide
    EXPECT_TRUE(r.gunView->enabled());
}

TEST_F(LookControllerTest, NamedTriggerZones) {
    Rig r = buildRig({.motor = true});
    eng::CharacterController* cc = r.motor->controller();
    ASSERT_NE(cc, nullptr);
    // Neither 65 nor 45, so both values checked later must come from the trigger zone.
    cc->setSlopeLimit(30.f);
    auto zone = [&](const char* name, float z) -> eng::Object& {
        eng::Object& o = scene.createObject(name);
        auto& box = o.addComponent<eng::BoxCollider>();
        box.setSize({4, 4, 1});
        // Triggers report the contact without stopping the rig, which has to walk through both
        // zones.
        box.setTrigger(true);
        o.transform().setPosition({0, 1, z});
        return o;
    };
    eng::Object& shine = zone("HolyShine", 2.f);
    zone("climbBoost", 6.f);
    // This reference reads as empty once the object is destroyed, unlike the plain C++ reference
    // above.
    eng::Ref<eng::Object> shineRef(&shine);
    step(10);
    ScriptedInput::setAxis("Vertical", 1.f);
    bool boosted = false;
    for (int i = 0; i < int(3.f / kDt); ++i) {
        step();
        const float z = r.root->transform().position().z;
        // The zone reaches from z 5.5 to 6.5. Sampling near its middle makes sure the rig is
        // inside when the limit is read.
        if (z > 5.8f && z < 6.2f) boosted = boosted || cc->slopeLimit() == 65.f;
    }
    // Confirms the rig got through both zones; otherwise the checks below would say little.
    EXPECT_GT(r.root->transform().position().z, 8.f);
    EXPECT_FALSE(shineRef);
    EXPECT_TRUE(boosted);
    EXPECT_FLOAT_EQ(cc->slopeLimit(), 45.f); // whatever it was before
}

TEST_F(LookControllerTest, ShiftBoostsTheMotorAndTheBoostDecaysAfterwards) {
    Rig r = buildRig({.motor = true, .footsteps = true});
    Footsteps* steps = r.root->getComponent<Footsteps>();
    step();
    EXPECT_FLOAT_EQ(steps->stepDistance, 2.f);
    ScriptedInput::holdKey(eng::Key::LeftShift);
    step(3);
    EXPECT_NEAR(r.motor->boostMults, 1.7f, 0.02f);
    EXPECT_FLOAT_EQ(steps->stepDistance, 2.5f);
    ScriptedInput::releaseKey(eng::Key::LeftShift);
    step(int(1.f / kDt));
    // Eased back by (1 - boost) * frame time each frame: 0.7 * e^-1 after a second.
    EXPECT_NEAR(r.motor->boostMults, 1.f + 0.7f * std::exp(-1.f), 0.02f);
    // The step distance does not ease like the boost; it is back at 2 while the motor is still a
    // little faster.
    EXPECT_FLOAT_EQ(steps->stepDistance, 2.f);
}

} // namespace

namespace {

class LookControllerEdgeTest : public RifleFixture {};

TEST_F(LookControllerEdgeTest, ASeparateTurnedObjectKeepsItsOwnRestRotation) {
    // The rig is placed at a spawn point facing +X; the head below it starts level with it. Turning the head
    // from the rig's rotation would face it the other way.
    Rig r = buildRig({.input = false});
    eng::Object& head = scene.createObject("Head", r.root);
    // Turned before the first frame, because the controller takes the rest rotation at its start.
    r.root->transform().setRotation(eng::math::euler(0, 90.f, 0));
    r.look->FPSmain = &head;
    step(3);
    EXPECT_NEAR(head.transform().forward().x, 1.f, 1e-4f);
    // forward() alone would not notice a roll of the head, so the whole local rotation is compared
    // as well.
    EXPECT_NEAR(eng::math::angle(head.transform().localRotation(), eng::math::identity()), 0.f, 1e-3f);
}

TEST_F(LookControllerEdgeTest, BadSmoothingAndLookInputAreRefused) {
    Rig r = buildRig({.input = false});
    r.look->delayMouse = 0.f;
    step();
    // Only the first part is not a number, yet the valid 1 beside it must not move the pitch
    // either.
    r.look->Aim({std::nanf(""), 1.f});
    step();
    EXPECT_FLOAT_EQ(r.look->rotationXtemp, 0.f); // a broken look input is dropped whole
    EXPECT_FLOAT_EQ(r.look->rotationYtemp, 0.f);
    r.look->Aim({0.f, 1.f});
    step();
    // The bad input left nothing behind: a single frame of 1 gives the usual 15 degrees.
    EXPECT_FLOAT_EQ(r.look->rotationYtemp, 15.f);
    EXPECT_FLOAT_EQ(r.look->rotationY, 15.f); // smoothing of 1: straight to the target
    EXPECT_TRUE(eng::Log::contains("delayMouse 0 is not above 0"));
}

} // namespace
