// Calls scheduled by method name in game time, repeating calls and cancelling.
#include "CoreFixture.h"

#include "engine/core/Time.h"

using eng::Time;

namespace {

using ScheduleTest = CoreFixture;

// Counts exact matches, so the caller spells out the probe name, the method and its argument, as
// in "a.Hit(0)".
int countOf(const std::string& event) {
    int n = 0;
    for (auto& e : Probe::events())
        n += e == event;
    return n;
}

TEST_F(ScheduleTest, AnUnknownMethodIsRefusedWithALogLine) {
    Probe& a = probe("a");
    const eng::MethodName unknown{"Reload"};
    a.schedule(unknown, 0.1f);
    EXPECT_TRUE(eng::Log::contains("'Reload' on 'a'"));
    EXPECT_FALSE(a.isScheduled());
}

TEST_F(ScheduleTest, CancellingOneMethodLeavesTheOthers) {
    Probe& a = probe("a");
    a.schedule(Probe::Calls::Ping, 0.05f);
    a.schedule(Probe::Calls::Hit, 0.05f);
    EXPECT_TRUE(a.isScheduled(Probe::Calls::Ping));
    // Both calls are due at the same moment, so only the method name can tell them apart here. The
    // form of isScheduled without an argument asks about calls of every name.
    a.cancelScheduled(Probe::Calls::Ping);
    EXPECT_FALSE(a.isScheduled(Probe::Calls::Ping));
    EXPECT_TRUE(a.isScheduled());
    // Five frames make 0.1 s, well past the 0.05 s due time, so a cancelled call that survived
    // would show up in the log.
    engine.runFrames(5, 0.02f);
    EXPECT_EQ(countOf("a.Ping"), 0);
    EXPECT_EQ(countOf("a.Hit(0)"), 1);
    EXPECT_FALSE(a.isScheduled());
}

TEST_F(ScheduleTest, CancelAllStopsEverything) {
    Probe& a = probe("a");
    a.schedule(Probe::Calls::Ping, 0.05f);
    a.scheduleRepeating(Probe::Calls::Hit, 0.f, 0.02f);
    a.cancelAllScheduled();
    EXPECT_FALSE(a.isScheduled());
    engine.runFrames(5, 0.02f);
    EXPECT_EQ(countOf("a.Ping") + countOf("a.Hit(0)"), 0);
}

TEST_F(ScheduleTest, ARepeatingCallRunsEveryPeriodUntilCancelledFromInside) {
    Probe& a = probe("a");
    a.scheduleRepeating(Probe::Calls::Ping, 0.03f, 0.05f); // due at 0.03, 0.08, 0.13, ...
    a.act = [](Probe& self, std::string_view h) {
        // The limit lies between the second call at 0.08 and the third at 0.13, so the third
        // cancels the rest. Without that, a fourth would run at 0.18, inside the 0.2 s.
        if (h == "Ping" && Time::time() > 0.12) self.cancelScheduled(Probe::Calls::Ping);
    };
    engine.runFrames(20, 0.01f); // 0.2 s
    EXPECT_EQ(countOf("a.Ping"), 3);
    EXPECT_FALSE(a.isScheduled());
}

TEST_F(ScheduleTest, ACallScheduledFromACallWaitsForItsOwnTime) {
    Probe& a = probe("a");
    a.schedule(Probe::Calls::Ping, 0.f);
    a.act = [](Probe& self, std::string_view h) {
        // With no delay this call is already due while the pass is still running, yet it must wait
        // for the next frame.
        if (h == "Ping") self.schedule(Probe::Calls::Hit, 0.f);
    };
    engine.frame(0.02f);
    EXPECT_EQ(countOf("a.Ping"), 1);
    EXPECT_EQ(countOf("a.Hit(0)"), 0); // not in the same pass
    engine.frame(0.02f);
    EXPECT_EQ(countOf("a.Hit(0)"), 1);
}

TEST_F(ScheduleTest, ACallOnADisabledBehaviourStillRuns) {
    Probe& a = probe("a");
    a.schedule(Probe::Calls::Ping, 0.01f);
    a.setEnabled(false);
    engine.frame(0.02f);
    EXPECT_EQ(countOf("a.Ping"), 1);
}

TEST_F(ScheduleTest, RemovingTheBehaviourCancelsItsCalls) {
    Probe& a = probe("a");
    Probe& b = a.object().addComponent<Probe>("b");
    b.schedule(Probe::Calls::Ping, 0.03f);
    a.schedule(Probe::Calls::Ping, 0.03f);
    // The cast passes b as a component, so its object stays, and with it a, whose call must still
    // run.
    scene.destroy(static_cast<eng::Component&>(b));
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(countOf("b.Ping"), 0);
    EXPECT_EQ(countOf("a.Ping"), 1);
}

} // namespace
