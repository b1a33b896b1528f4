// The dispatch lists: behaviours join only the lists whose hooks they override, and the lists stay safe
// when hooks add, remove or re-add behaviours while they are walked.
#include "CoreFixture.h"

namespace {

using eng::FrameLists;

// Overrides the late hook only.
class LateOnly : public eng::Behaviour {
  public:
    void onLateFrame() override { ++lates; }
    int lates = 0;
};

using FrameListsTest = CoreFixture;

int count(const std::string& event) {
    int n = 0;
    for (auto& e : Probe::events())
        n += e == event;
    return n;
}

TEST_F(FrameListsTest, BehavioursLeaveTheListsOfHooksTheyDoNotOverride) {
    probe("a");
    LateOnly& late = scene.createObject("late").addComponent<LateOnly>();
    engine.runFrames(3, 0.02f);
    auto& lists = scene.lists();
    EXPECT_EQ(lists.size(FrameLists::Frame), 1u);
    EXPECT_EQ(lists.size(FrameLists::Physics), 1u);
    EXPECT_EQ(lists.size(FrameLists::Late), 2u);
    EXPECT_EQ(lists.size(FrameLists::Gui), 1u);
    EXPECT_EQ(late.lates, 3);
    EXPECT_EQ(count("a.frame"), 3);
}

TEST_F(FrameListsTest, NewcomersAfterACompactionStillLeaveListsTheyDoNotNeed) {
    Probe& a = probe("a");
    probe("b");
    engine.runFrames(2, 0.02f);
    scene.destroy(a.object()); // leaves a hole in front of b
    engine.frame(0.02f);
    LateOnly& late = scene.createObject("late").addComponent<LateOnly>();
    engine.runFrames(2, 0.02f);
    EXPECT_EQ(scene.lists().size(FrameLists::Frame), 1u);
    EXPECT_EQ(late.lates, 2);
    EXPECT_EQ(count("b.frame"), 5);
}

TEST_F(FrameListsTest, ABehaviourAddedDuringAWalkWaitsForTheNextWalk) {
    Probe& a = probe("a");
    engine.frame(0.02f);
    Probe* added = nullptr;
    a.act = [&](Probe&, std::string_view h) {
        if (h == "late" && !added) {
            added = &a.object().addComponent<Probe>("x");
            eng::Engine::get().scene().flushStarts(); // started at once, so only the walk holds it back
        }
    };
    scene.lists().dispatch(FrameLists::Late);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(count("x.late"), 0);
    scene.lists().dispatch(FrameLists::Late);
    EXPECT_EQ(count("x.late"), 1);
}

TEST_F(FrameListsTest, ABehaviourRemovedBeforeItsTurnIsNotCalled) {
    Probe& a = probe("a");
    Probe& b = probe("b");
    Probe& c = probe("c");
    engine.frame(0.02f);
    a.act = [&](Probe&, std::string_view h) {
        if (h != "frame") return;
        b.setEnabled(false);
        scene.destroyImmediate(c.object());
    };
    Probe::events().clear();
    scene.lists().dispatch(FrameLists::Frame);
    EXPECT_EQ(Probe::events(), (std::vector<std::string>{"a.frame", "b.disable", "c.disable", "c.destroy"}));
}

TEST_F(FrameListsTest, ReEnablingMidWalkCallsOnceNextWalkNotTwice) {
    Probe& a = probe("a");
    Probe& b = probe("b");
    engine.frame(0.02f);
    a.act = [&](Probe&, std::string_view h) {
        if (h != "frame") return;
        b.setEnabled(false);
        b.setEnabled(true); // back at the end of the list, past this walk
    };
    Probe::events().clear();
    scene.lists().dispatch(FrameLists::Frame);
    a.act = nullptr;
    scene.lists().dispatch(FrameLists::Frame);
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"a.frame", "b.disable", "b.enable", "a.frame", "b.frame"}));
}

} // namespace
