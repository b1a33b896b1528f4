// Where in the frame each kind of routine wait resumes, and stopping routines.
#include "CoreFixture.h"

#include "engine/core/Time.h"

using eng::Time;

namespace {

struct WaitCase {
    const char* name;
    eng::WaitAwaiter wait;
    std::vector<std::string> expected; // from the frame the routine starts in (its onFrame)
};

std::ostream& operator<<(std::ostream& os, const WaitCase& c) { return os << c.name; }

class RoutineWaits : public CoreFixture, public ::testing::WithParamInterface<WaitCase> {};

// Starts one routine from onFrame in frame 1 and compares everything logged from that frame on.
// The position of "a.routine.end" among the hooks shows where the wait resumed.
TEST_P(RoutineWaits, ResumeAtTheirPointOfTheFrame) {
    const WaitCase& c = GetParam();
    markFrames();
    probe("a", [w = c.wait](Probe& self, std::string_view h) {
        // Without the frame check a second routine would start in frame 2 and add its own begin to
        // the list.
        if (h == "frame" && Time::frameCount() == 1) self.startRoutine(self.routine(w));
    });
    engine.runFrames(2, 0.02f); // one physics step per frame
    std::vector<std::string> seen;
    bool from = false;
    for (auto& e : Probe::events()) {
        // Latches on at the first frame marker, so the create and enable events logged before it
        // are left out. The start hook falls inside frame 1 but says nothing about the wait, so it
        // is dropped too.
        from |= e == "#1";
        if (from && e != "a.start") seen.push_back(e);
    }
    EXPECT_EQ(seen, c.expected);
}

// In frame 2, nextPhysicsStep resumes between step and frame, and nextFrame between frame and
// late. endOfFrame resumes after gui in the very frame it began. A wait of zero seconds does not
// continue at once: it behaves like nextFrame.
INSTANTIATE_TEST_SUITE_P(
    Core, RoutineWaits,
    ::testing::Values(WaitCase{"nextFrame",
                               eng::nextFrame(),
                               {"#1", "a.step", "a.frame", "a.routine.begin", "a.late", "a.gui", "#2",
                                "a.step", "a.frame", "a.routine.end", "a.late", "a.gui"}},
                      WaitCase{"endOfFrame",
                               eng::endOfFrame(),
                               {"#1", "a.step", "a.frame", "a.routine.begin", "a.late", "a.gui",
                                "a.routine.end", "#2", "a.step", "a.frame", "a.late", "a.gui"}},
                      WaitCase{"nextPhysicsStep",
                               eng::nextPhysicsStep(),
                               {"#1", "a.step", "a.frame", "a.routine.begin", "a.late", "a.gui", "#2",
                                "a.step", "a.routine.end", "a.frame", "a.late", "a.gui"}},
                      WaitCase{"zeroGameSeconds",
                               eng::waitGameSeconds(0),
                               {"#1", "a.step", "a.frame", "a.routine.begin", "a.late", "a.gui", "#2",
                                "a.step", "a.frame", "a.routine.end", "a.late", "a.gui"}},
                      WaitCase{"zeroRealSeconds",
                               eng::waitRealSeconds(0),
                               {"#1", "a.step", "a.frame", "a.routine.begin", "a.late", "a.gui", "#2",
                                "a.step", "a.frame", "a.routine.end", "a.late", "a.gui"}}),
    [](const ::testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.name); });

using RoutineTest = CoreFixture;

// Holds the probe by reference across its wait, so the probe must outlive the routine.
eng::Routine inner(Probe& p) {
    p.log("inner.begin");
    co_await eng::nextFrame();
    p.log("inner.end");
}

// Awaiting inner() runs it at once up to its own wait. When it ends, this routine carries on in
// the same frame, with no extra frame lost on the way back.
eng::Routine outer(Probe& p) {
    p.log("outer.begin");
    co_await inner(p);
    p.log("outer.after");
    co_await eng::nextFrame();
    p.log("outer.end");
}

// startRoutine runs the body up to its first wait, before any frame, hence frame 0 for both
// begins. inner's wait ends in frame 1, where outer logs "after" and waits again, so its end falls
// in frame 2.
TEST_F(RoutineTest, ARoutineAwaitingAnotherResumesWhenItEnds) {
    markFrames();
    Probe& a = probe("a");
    a.startRoutine(outer(a));
    engine.runFrames(2, 0.02f);
    EXPECT_EQ(frameOf("a.outer.begin"), 0);
    EXPECT_EQ(frameOf("a.inner.begin"), 0);
    EXPECT_EQ(frameOf("a.inner.end"), 1);
    EXPECT_EQ(frameOf("a.outer.after"), 1);
    EXPECT_EQ(frameOf("a.outer.end"), 2);
}

TEST_F(RoutineTest, StoppingByIdByNameOrAllEndsOnlyThoseRoutines) {
    markFrames();
    Probe& a = probe("a");
    eng::RoutineId one = a.startRoutine(a.routine(eng::nextFrame(), "one"));
    // The name given at the start, "second", differs from the log tag "two", which shows that
    // stopping by name uses the former.
    a.startRoutine(a.routine(eng::nextFrame(), "two"), "second");
    eng::RoutineId three = a.startRoutine(a.routine(eng::nextFrame(), "three"));
    EXPECT_TRUE(a.isRoutineRunning(one));
    a.stopRoutine(one);
    a.stopRoutine(std::string("second"));
    EXPECT_FALSE(a.isRoutineRunning(one));
    EXPECT_TRUE(a.isRoutineRunning(three));
    engine.frame(0.02f);
    // frameOf gives -1 for an event that was not logged, so this says the stopped routine did not
    // reach its end.
    EXPECT_EQ(frameOf("a.one.end"), -1);
    EXPECT_EQ(frameOf("a.two.end"), -1);
    EXPECT_EQ(frameOf("a.three.end"), 1);
    EXPECT_FALSE(a.isRoutineRunning(three)); // it ended

    // These two wait for different points of the frame, so stopAllRoutines has to clear both kinds
    // of wait.
    a.startRoutine(a.routine(eng::nextFrame(), "four"));
    a.startRoutine(a.routine(eng::endOfFrame(), "five"));
    a.stopAllRoutines();
    engine.frame(0.02f);
    EXPECT_EQ(frameOf("a.four.end"), -1);
    EXPECT_EQ(frameOf("a.five.end"), -1);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsAtOnce) {
    Probe& a = probe("a");
    // The co_return is what makes this lambda a coroutine even though it awaits nothing.
    auto quick = [](Probe& p) -> eng::Routine {
        p.log("ran");
        co_return;
    };
    eng::RoutineId id = a.startRoutine(quick(a));
    // Checked without running a frame: the body has already finished inside startRoutine, so the
    // id it returned is no longer running and nothing is left in the count.
    EXPECT_EQ(Probe::events().back(), "a.ran");
    EXPECT_FALSE(a.isRoutineRunning(id));
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    Probe& a = probe("a");
    a.object().setActive(false);
    eng::RoutineId id = a.startRoutine(a.routine(eng::nextFrame()));
    // An id of 0 means the start was refused. The body did not run even as far as its first log
    // line.
    EXPECT_EQ(id, 0u);
    EXPECT_TRUE(eng::Log::contains("inactive"));
    EXPECT_EQ(frameOf("a.routine.begin"), -1);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndDestroyItsOwnerMidRun) {
    markFrames();
    Probe& a = probe("a");
    eng::Ref<Probe> ref(a);
    // Takes the probe as a parameter instead of capturing it: parameters are kept in the
    // coroutine's own frame, while captures live in the lambda object and last only as long as
    // that does.
    auto selfStop = [](Probe& p) -> eng::Routine {
        co_await eng::nextFrame();
        p.log("stopping");
        // destroy() is deferred to the end of the frame, so `p` is still usable on the next line.
        // Stopping all routines from inside one lets it run on to its next wait, after which it is
        // not resumed.
        p.scene().destroy(p.object());
        p.stopAllRoutines();
        co_await eng::nextFrame();
        p.log("never");
    };
    a.startRoutine(selfStop(a));
    engine.runFrames(3, 0.02f);
    EXPECT_EQ(frameOf("a.stopping"), 1);
    EXPECT_EQ(frameOf("a.never"), -1);
    EXPECT_EQ(frameOf("a.destroy"), 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, DisablingKeepsRoutinesRunningButDeactivatingAParentStopsThem) {
    markFrames();
    Probe& parent = probe("parent");
    Probe& child = probe("child", {}, &parent.object());
    child.startRoutine(child.routine(eng::nextFrame(), "kept"));
    // Disabling the behaviour leaves its object active, and the routine still ends on time in
    // frame 1.
    child.setEnabled(false);
    engine.frame(0.02f);
    EXPECT_EQ(frameOf("child.kept.end"), 1);

    child.startRoutine(child.routine(eng::nextFrame(), "cut"));
    parent.object().setActive(false);
    engine.frame(0.02f);
    // Reactivating the parent must not bring the stopped routine back, so one more frame runs
    // before checking that "cut" has no end.
    parent.object().setActive(true);
    engine.frame(0.02f);
    EXPECT_EQ(frameOf("child.cut.begin"), 1);
    EXPECT_EQ(frameOf("child.cut.end"), -1);
    EXPECT_EQ(engine.routines().count(), 0u);
}

} // namespace
