// Destruction while destroy hooks rearrange the hierarchy: nothing living may end up pointing at freed
// memory.
#include "CoreFixture.h"

namespace {

using DestroyTest = CoreFixture;

// A scan of the scene's owning list, returning the first match or nullptr. Tests use it to ask
// after an object that may be gone, since a kept reference could not be used then.
eng::Object* named(eng::Scene& s, std::string_view name) {
    for (auto& o : s.objects())
        if (o->name() == name) return o.get();
    return nullptr;
}

TEST_F(DestroyTest, AnObjectHungUnderADyingParentByAHookDiesWithIt) {
    Probe& p = probe("p");
    probe(
        "c",
        [this, &p](Probe&, std::string_view h) {
            // By now p has had its own destroy hook, yet it still takes a child. Teardown
            // therefore has to look for children again after the hooks, or late would outlive its
            // parent.
            if (h == "destroy") probe("late", {}, &p.object());
        },
        &p.object());
    Probe::events().clear();
    scene.destroyImmediate(p.object());
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"p.disable", "c.disable", "p.destroy", "c.destroy", "late.create",
                                        "late.enable", "late.disable", "late.destroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(DestroyTest, ADyingChildMovedUnderALivingObjectStillDiesAndLeavesNoDanglingChild) {
    Probe& p = probe("p");
    eng::Object& keep = scene.createObject("keep");
    probe(
        "c",
        [&keep](Probe& self, std::string_view h) {
            // Disable hooks run before any destroy hook, so c has left p's child list by the time
            // objects are removed. Its death must not depend on still being found under p.
            if (h == "disable") self.transform().setParent(&keep.transform());
        },
        &p.object());
    scene.destroy(p.object());
    // destroy() only queues p; the end of this frame carries it out.
    engine.frame(0.02f);
    EXPECT_EQ(named(scene, "c"), nullptr);
    EXPECT_EQ(keep.transform().childCount(), 0);
    EXPECT_EQ(scene.objectCount(), 1u);
}

TEST_F(DestroyTest, ALivingObjectMovedUnderADyingOneGoesWithIt) {
    Probe& p = probe("p");
    Probe& bystander = probe("bystander");
    // Taken while bystander lives, because the Ref can be tested after the destruction and the
    // plain reference cannot.
    eng::Ref<Probe> ref(bystander);
    p.act = [&bystander, &p](Probe&, std::string_view h) {
        if (h == "destroy") bystander.transform().setParent(&p.transform());
    };
    Probe::events().clear();
    scene.destroyImmediate(p.object());
    EXPECT_FALSE(ref);
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"p.disable", "p.destroy", "bystander.disable", "bystander.destroy"}));
}

TEST_F(DestroyTest, AComponentAddedByADisableHookDuringDestructionIsHarmless) {
    Probe& a = probe("a", [](Probe& self, std::string_view h) {
        if (h == "disable") self.object().addComponent<Probe>("extra");
    });
    // Seven fillers and a itself make eight components, and a ninth joins while their disable
    // hooks are being run.
    for (int i = 0; i < 7; ++i)
        a.object().addComponent<Probe>("filler" + std::to_string(i));
    Probe::events().clear();
    scene.destroyImmediate(a.object());
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(std::count(Probe::events().begin(), Probe::events().end(), "extra.create"), 0);
}

TEST_F(DestroyTest, ADestroyHookThatDestroysItsParentAtOnceIsSafe) {
    Probe& grand = probe("grand");
    Probe& p = probe("p", {}, &grand.object());
    probe(
        "c",
        [this, &grand](Probe&, std::string_view h) {
            // This re-enters destruction: grand's subtree contains p and c, which are already
            // being destroyed. Each destroy hook must still run exactly once, as the counts below
            // check.
            if (h == "destroy") scene.destroyImmediate(grand.object());
        },
        &p.object());
    scene.destroy(p.object());
    engine.frame(0.02f);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(std::count(Probe::events().begin(), Probe::events().end(), "c.destroy"), 1);
    EXPECT_EQ(std::count(Probe::events().begin(), Probe::events().end(), "grand.destroy"), 1);
}

TEST_F(DestroyTest, TearingDownTheSceneGivesHookMadeObjectsTheirHooksToo) {
    probe("a", [this](Probe&, std::string_view h) {
        // spark is born while the scene is being emptied, so one pass over the objects known at
        // the start would miss it.
        if (h == "destroy") probe("spark");
    });
    Probe::events().clear();
    engine.resetScene();
    EXPECT_EQ(Probe::events(), (std::vector<std::string>{"a.disable", "a.destroy", "spark.create",
                                                         "spark.enable", "spark.disable", "spark.destroy"}));
}

} // namespace
