/*
 * Drives an Animator frame by frame and checks its parameters, its current state and the x
 * position its clips write to the object. State tests build hold clips, which keep one position,
 * or ramp clips, which move over time, then change a parameter or call play and run a counted
 * number of frames. At 60 frames a second those counts place a check before, inside or after a
 * fade or exit time, so changing one can move it past the moment under test. The damping tests run
 * no engine frames, because setFloat is handed its own time step.
 */
#include "AnimFixture.h"

#include "engine/anim/Animator.h"

#include <cmath>

using namespace eng;
using Cond = Animator::Condition;

namespace {

class AnimatorTest : public AnimFixture {
  protected:
    // Every call creates a new object, so a test calls this once and keeps the reference.
    Animator& animator(const std::string& name = "Panel") {
        Object& o = scene.createObject(name);
        return o.addComponent<Animator>();
    }
    float x(const Animator& a) const { return a.object().transform().localPosition().x; }
};

TEST_F(AnimatorTest, DampedFloatFollowsACriticallyDampedApproach) {
    Animator& a = animator();
    a.addFloat("Speed");
    const float dampTime = 0.3f;
    float previous = 0.f;
    for (int f = 1; f <= 18; ++f) { // 0.3 s
        a.setFloat("Speed", 1.f, dampTime, kDt);
        float v = a.getFloat("Speed");
        // Strictly rising and never above 1: the damping may not stall or overshoot its target.
        EXPECT_GT(v, previous);
        EXPECT_LE(v, 1.f);
        previous = v;
    }
    // x(t) = 1 - (1 + wt) e^-wt with w = 2 / dampTime: at t = dampTime, 1 - 3 e^-2.
    EXPECT_NEAR(a.getFloat("Speed"), 1.f - 3.f * std::exp(-2.f), 0.02f);
    // 138 steps in all make 2.3 s, so wt is about 15.3 and the formula leaves only some 4e-6 of
    // the way to go.
    for (int f = 0; f < 120; ++f)
        a.setFloat("Speed", 1.f, dampTime, kDt);
    EXPECT_NEAR(a.getFloat("Speed"), 1.f, 1e-3f);
}

TEST_F(AnimatorTest, ShorterDampTimesArriveSoonerAndZeroSetsAtOnce) {
    Animator& a = animator();
    a.addFloat("Slow");
    a.addFloat("Fast");
    a.addFloat("Now");
    for (int f = 0; f < 10; ++f) {
        a.setFloat("Slow", -2.f, 0.5f, kDt);
        a.setFloat("Fast", -2.f, 0.1f, kDt);
    }
    // The target is negative, so the value that has come further is the smaller one. After 10
    // frames, 1/6 s, the formula above gives about -1.69 for Fast and -0.29 for Slow.
    EXPECT_LT(a.getFloat("Fast"), a.getFloat("Slow"));
    EXPECT_LT(a.getFloat("Slow"), 0.f);
    a.setFloat("Now", 3.f, 0.f, kDt);
    EXPECT_EQ(a.getFloat("Now"), 3.f);
}

TEST_F(AnimatorTest, BadParameterUseIsLoggedOnceAndIgnored) {
    Animator& a = animator();
    a.addBool("panelUp");
    a.setBool("panelDown", true);
    a.setBool("panelDown", true);
    a.setFloat("panelUp", 2.f);
    // A second misuse of the same parameter, so the type message must still be counted once.
    a.setFloat("panelUp", NAN);
    EXPECT_FALSE(a.getBool("panelDown"));
    EXPECT_FALSE(a.getBool("panelUp"));
    EXPECT_EQ(Log::count("parameter 'panelDown' does not exist"), 1);
    EXPECT_EQ(Log::count("'panelUp' is a bool parameter, not a float"), 1);
}

class Locomotion : public AnimatorTest {
  protected:
    // The base fixture is complete before this initialiser runs, so the scene can already create
    // the object. The poses sit at x = 0, 5 and 10, which lets x alone tell both the state and how
    // far a fade has come.
    Locomotion() : a(animator("Animal")) {
        a.addBool("walking");
        a.addFloat("speed");
        a.addState("Idle", hold("idle", Vec3(0)));
        a.addState("Walk", hold("walk", Vec3(5, 0, 0)));
        a.addState("Run", hold("run", Vec3(10, 0, 0)));
        a.addTransition("Idle", "Walk", {Cond::isTrue("walking")}, 0.2f);
        a.addTransition("Walk", "Idle", {Cond::isFalse("walking")}, 0.2f);
        a.addTransition("Walk", "Run", {Cond::greater("speed", 0.5f)}, 0.2f);
        a.addTransition("Run", "Walk", {Cond::less("speed", 0.5f)}, 0.2f);
    }
    Animator& a;
};

TEST_F(Locomotion, StartsInTheDefaultStateAndFollowsItsParameters) {
    engine.runFrames(1, kDt);
    EXPECT_TRUE(a.isInState("Idle"));
    a.setBool("walking", true);
    engine.runFrames(6, kDt); // halfway through the 0.2 s fade
    EXPECT_TRUE(a.isInTransition());
    EXPECT_EQ(a.nextState(), "Walk");
    // Six of the fade's twelve frames give half of the way from 0 to 5. One frame is worth about
    // 0.42, so the tolerance of 0.1 also catches a fade that starts a frame early or late.
    EXPECT_NEAR(x(a), 2.5f, 0.1f);
    // 13 frames since the switch, 0.217 s, just past the end of the fade.
    engine.runFrames(7, kDt);
    EXPECT_TRUE(a.isInState("Walk"));
    EXPECT_FALSE(a.isInTransition());
    EXPECT_NEAR(x(a), 5.f, 1e-3f);
    a.setFloat("speed", 0.9f);
    engine.runFrames(20, kDt);
    EXPECT_TRUE(a.isInState("Run"));
    EXPECT_NEAR(x(a), 10.f, 1e-3f);
    a.setFloat("speed", 0.f);
    a.setBool("walking", false);
    // Run has no transition straight to Idle, so two fades of 12 frames each must fit into the 40.
    engine.runFrames(40, kDt); // Run -> Walk -> Idle
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_NEAR(x(a), 0.f, 1e-3f);
}

TEST_F(Locomotion, DisablingFreezesThePoseAndTheStateMachine) {
    engine.runFrames(1, kDt);
    a.setBool("walking", true);
    engine.runFrames(6, kDt);
    float frozen = x(a);
    a.setEnabled(false);
    // Half a second is far more than the 0.1 s left of the fade, so a machine that kept running
    // would have reached Walk by now.
    engine.runFrames(30, kDt);
    EXPECT_EQ(x(a), frozen);
    EXPECT_TRUE(a.isInTransition());
    a.setEnabled(true);
    engine.runFrames(30, kDt);
    EXPECT_TRUE(a.isInState("Walk"));
}

TEST_F(AnimatorTest, TriggersAreConsumedAndExitTimesWait) {
    Animator& a = animator("Popup");
    a.addTrigger("Show");
    a.addState("Hidden", hold("hidden", Vec3(0)));
    a.addState("PointsAnim", ramp("points", 0.5f), false);
    a.addAnyStateTransition("PointsAnim", {Cond::trigger("Show")}, 0.f);
    a.addTransition("PointsAnim", "Hidden", {}, 0.f); // no condition: waits for the end of the clip
    engine.runFrames(1, kDt);
    a.setTrigger("Show");
    engine.runFrames(1, kDt);
    EXPECT_TRUE(a.isInState("PointsAnim"));
    // A trigger left set would let the any-state transition fire again; taking the transition has
    // to clear it.
    EXPECT_FALSE(a.isTriggerSet("Show"));
    engine.runFrames(25, kDt); // 26 / 60 s < 0.5 s
    EXPECT_TRUE(a.isInState("PointsAnim"));
    EXPECT_GT(x(a), 0.3f);
    // 36 frames since the trigger are 0.6 s, past the 0.5 s clip, and with a fade of zero length
    // the Hidden pose applies in full at once.
    engine.runFrames(10, kDt);
    EXPECT_TRUE(a.isInState("Hidden"));
    EXPECT_EQ(x(a), 0.f);
}

TEST_F(AnimatorTest, ExitTimeOnALoopComesRoundEachLoop) {
    Animator& a = animator();
    a.addBool("go");
    a.addState("Loop", ramp("loop", 1.f, WrapMode::Loop));
    a.addState("Next", hold("next", Vec3(7, 0, 0)));
    a.addTransition("Loop", "Next", {Cond::isTrue("go")}, 0.f, 0.75f);
    engine.runFrames(66, kDt); // 0.1 into the second loop
    // The first loop passed 0.75 before the condition was true. That pass must not count: the exit
    // waits for 0.75 in the second loop, 1.75 s after the start.
    a.setBool("go", true);
    engine.runFrames(30, kDt); // 0.6 into the loop: not yet
    EXPECT_TRUE(a.isInState("Loop"));
    // 108 frames in all, 1.8 s, which is 0.8 into the second loop.
    engine.runFrames(12, kDt); // past 0.75
    EXPECT_TRUE(a.isInState("Next"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRestartsTheCurrentOne) {
    Animator& a = animator("BodyShoot");
    a.addState("Idle", hold("idle", Vec3(0)));
    a.addState("PointsAnim", ramp("points", 1.f), false);
    engine.runFrames(1, kDt);
    a.play("PointsAnim");
    engine.runFrames(30, kDt);
    EXPECT_TRUE(a.isInState("PointsAnim"));
    EXPECT_NEAR(a.currentNormalizedTime(), 0.5f, 1e-3f);
    // Playing the state that is already current rewinds it. Without the rewind, six more frames
    // would read 0.6 instead of 0.1.
    a.play("PointsAnim");
    engine.runFrames(6, kDt);
    EXPECT_NEAR(a.currentNormalizedTime(), 0.1f, 1e-3f);
    a.play("Nope");
    EXPECT_TRUE(Log::contains("state 'Nope' could not be found"));
    // An unknown name is logged and leaves the current state alone.
    EXPECT_TRUE(a.isInState("PointsAnim"));
}

TEST_F(AnimatorTest, StateClipsFireTheirEvents) {
    Animator& a = animator("Clock");
    EventRecorder& rec = a.object().addComponent<EventRecorder>();
    auto tick = ramp("tick", 1.f, WrapMode::Loop);
    tick->addEvent(0.5f, EventRecorder::Calls::Step);
    a.addState("Tick", tick);
    // 150 frames are 2.5 s, so the event is passed at 0.5 s and 1.5 s. The third one is due only
    // at the very end of the run and is not expected in the count.
    engine.runFrames(150, kDt);
    EXPECT_EQ(rec.count("Step"), 2);
}

} // namespace
