// Time scale, step length and the frame clock against routines, scheduled calls and physics steps.
#include "CoreFixture.h"

#include "engine/core/Time.h"

#include <cmath>

using eng::Time;

namespace {

// One time scale with the results expected from it. Frames are counted from 1, and the waits begin
// before the first frame.
struct ScaleCase {
    float scale;
    int steps;          // physics steps in kFrames frames
    long gameWaitFrame; // frame in which a 0.0312 s game-time wait ends (-1: never)
    long callFrame;     // frame in which a call scheduled 0.0312 s ahead runs
    long realWaitFrame; // frame in which a 0.06 s real-time wait ends
};

// 70 frames of 0.025 s make 1.75 s of real time, or 87.5 steps of 0.02 s. The spare half step
// keeps rounding errors from changing the count of 87.
constexpr int kFrames = 70;
constexpr float kFrame = 0.025f;

std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << "time scale " << c.scale; }

class TimeScale : public CoreFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The game keeps the step length at 0.02 s of real time: 0.02 x the time scale of game time.
TEST_P(TimeScale, DrivesStepsRoutinesAndCallsButNotRealTimeWaits) {
    const ScaleCase& c = GetParam();
    markFrames();
    // The clock is set before the probe exists, because the probe starts its waits and its call on
    // "create". At scale 0 the step length passed next is 0 too, but no steps run since game time
    // stands still.
    Time::setTimeScale(c.scale);
    Time::setFixedDeltaTime(0.02f * c.scale);
    Probe& a = probe("a", [](Probe& self, std::string_view h) {
        // The handler gets every event, so without this check each later one would start the
        // routines again.
        if (h != "create") return;
        self.startRoutine(self.routine(eng::waitGameSeconds(0.0312), "game"));
        self.startRoutine(self.routine(eng::waitRealSeconds(0.06), "real"));
        self.startRoutine(self.countSteps());
        self.schedule(Probe::Calls::Ping, 0.0312f);
    });
    engine.runFrames(kFrames, kFrame);

    EXPECT_EQ(a.steps, c.steps);
    // The routine that waits for steps must resume once for each physics step, neither skipping
    // nor doubling any when a frame holds several.
    EXPECT_EQ(a.stepWaits, c.steps);
    EXPECT_EQ(frameOf("a.game.end"), c.gameWaitFrame);
    EXPECT_EQ(frameOf("a.Ping"), c.callFrame);
    EXPECT_EQ(frameOf("a.real.end"), c.realWaitFrame);
    EXPECT_NEAR(Time::time(), kFrames * kFrame * c.scale, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), kFrames * kFrame, 1e-4);
    EXPECT_EQ(Time::frameCount(), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Core, TimeScale,
                         ::testing::Values(ScaleCase{0.f, 0, -1, -1, 3}, ScaleCase{0.02f, 87, 63, 63, 3},
                                           ScaleCase{1.f, 87, 2, 2, 3}),
                         [](const ::testing::TestParamInfo<ScaleCase>& i) {
                             // Test names may not hold a decimal point, so 0.02 becomes "scale2".
                             // Rounding keeps a product just below 2 from being cut to 1.
                             return "scale" + std::to_string(int(std::lround(i.param.scale * 100)));
                         });

using TimeTest = CoreFixture;

TEST_F(TimeTest, ALongFrameIsCutToTheMaximumFrameTimeButRealTimeRunsOn) {
    Probe& a = probe("a");
    engine.frame(1.f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    // A third of a second holds 16 whole steps of 0.02 s, and the rest is left over.
    EXPECT_EQ(a.steps, int(Time::maximumDeltaTime() / Time::fixedDeltaTime()));
    EXPECT_NEAR(Time::time(), Time::maximumDeltaTime(), 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-6);
}

TEST_F(TimeTest, ABadFrameLengthCountsAsAnEmptyFrame) {
    engine.frame(0.1f);
    for (float bad : {NAN, INFINITY, -1.f})
        engine.frame(bad);
    // The three bad frames are still counted, although they add no time to either clock.
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.1, 1e-6);
}

TEST_F(TimeTest, BadTimeScalesAreRefusedWithALogLine) {
    Time::setTimeScale(0.5f);
    for (float bad : {-1.f, NAN, INFINITY}) {
        // Cleared on each pass, so a line logged for the previous value cannot satisfy the check
        // for this one.
        eng::Log::clear();
        Time::setTimeScale(bad);
        EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
        EXPECT_TRUE(eng::Log::contains("Time scale")) << bad;
    }
    Time::setTimeScale(0.f);
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(TimeTest, AStepLengthOfZeroCannotStallTheLoop) {
    Probe& a = probe("a");
    Time::setFixedDeltaTime(0.f);
    EXPECT_GT(Time::fixedDeltaTime(), 0.f);
    engine.frame(0.01f);
    EXPECT_GT(a.steps, 0);
    // Whatever small step length replaces zero, the step count stays bounded by the maximum frame
    // time, with one more allowed for rounding.
    EXPECT_LE(a.steps, int(std::ceil(Time::maximumDeltaTime() / Time::fixedDeltaTime())) + 1);
}

TEST_F(TimeTest, AStepLengthChangedDuringAStepAppliesFromTheNextStep) {
    Probe& a = probe("a", [](Probe& self, std::string_view h) {
        if (h == "step" && self.steps == 1) {
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f); // inside a step, deltaTime is the step length
            Time::setFixedDeltaTime(0.05f);
        }
    });
    engine.frame(0.1f); // 0.02 then 0.05 fits, 0.03 is left over
    EXPECT_EQ(a.steps, 2);
    engine.frame(0.03f); // 0.06 left: one more step of 0.05
    EXPECT_EQ(a.steps, 3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.03f); // outside a step, the frame's own length
}

TEST_F(TimeTest, TimeSinceTheSceneLoadedRestartsWithTheScene) {
    // Each frame of 0.25 s stays below the maximum frame time, so none of the second is cut off.
    engine.runFrames(4, 0.25f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0, 1e-6);
    engine.resetScene("Again");
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.0, 1e-6);
    engine.frame(0.25f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.25, 1e-6);
    EXPECT_NEAR(Time::time(), 1.25, 1e-6);
}

TEST_F(TimeTest, PhysicsKeepsUpWithGameTimeAboveTimeScaleOne) {
    Probe& a = probe("a");
    Time::setTimeScale(1.5f);
    // The 0.31 s are under the frame cap before scaling, and the scaled 0.465 s must not be cut to
    // it. Four such frames give 1.86 s, which is 93 steps of 0.02 s.
    engine.runFrames(4, 0.31f); // 0.465 s of game time a frame, more steps than one unscaled frame allows
    EXPECT_NEAR(Time::time(), 1.86, 1e-5);
    EXPECT_EQ(a.steps, 93);
}

TEST_F(TimeTest, BadStepLengthsAndFrameCapsAreRefusedWithALogLine) {
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        eng::Log::clear();
        Time::setFixedDeltaTime(bad);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << bad;
        EXPECT_TRUE(eng::Log::contains("Step length")) << bad;
        eng::Log::clear();
        Time::setMaximumDeltaTime(bad);
        EXPECT_FLOAT_EQ(Time::maximumDeltaTime(), 1.f / 3.f) << bad;
        EXPECT_TRUE(eng::Log::contains("Maximum frame time")) << bad;
    }
}

TEST_F(TimeTest, ANaNWaitIsLoggedAndEndsNextFrame) {
    markFrames();
    Probe& a = probe("a");
    a.startRoutine(a.routine(eng::waitGameSeconds(NAN), "game"));
    a.startRoutine(a.routine(eng::waitRealSeconds(NAN), "real"));
    engine.runFrames(2, 0.02f);
    // Comparisons with NaN are false, so a plain test against an end time might never pass. The
    // wait has to end in the first frame instead.
    EXPECT_EQ(frameOf("a.game.end"), 1);
    EXPECT_EQ(frameOf("a.real.end"), 1);
    EXPECT_EQ(eng::Log::count("wait of nan seconds"), 2);
}

} // namespace
