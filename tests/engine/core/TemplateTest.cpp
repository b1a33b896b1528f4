// Templates: named builders spawned as "<name>(Clone)" at a pose, optionally under a parent, awake at once.
#include "CoreFixture.h"

#include "engine/core/Time.h"

#include <glm/gtc/epsilon.hpp>

using eng::Vec3;

namespace {

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f))) << a.x << "," << a.y << "," << a.z;
}

// A root with a probe that logs where it stands when it wakes, a head one unit up, and a hidden child.
void buildDeer(eng::Object& root) {
    // The pose is logged while the probe handles "create", which proves that the position was set
    // before waking and not just after it. Whole coordinates print without decimals, so a clone at
    // {1, 2, 3} logs "at(1,2,3)".
    root.addComponent<Probe>("deer", [](Probe& self, std::string_view h) {
        if (h == "create") {
            Vec3 p = self.transform().position();
            self.log(fmt::format("at({},{},{})", p.x, p.y, p.z));
        }
    });
    eng::Object& head = root.scene().createObject("Head", &root);
    head.transform().setLocalPosition({0, 1, 0});
    head.addComponent<Probe>("head");
    eng::Object& hidden = root.scene().createObject("Hidden", &root);
    // Being inactive, this child must not wake with the rest of the tree, so no expected list has
    // a "hidden" entry.
    hidden.setActive(false);
    hidden.addComponent<Probe>("hidden");
    // Marks the end of the builder in the event log. Each wake event must come after it.
    Probe::events().push_back("built");
}

class TemplateTest : public CoreFixture {
  protected:
    // Runs once before the first test of the suite, and the tests rely on the template staying
    // registered from one test to the next.
    static void SetUpTestSuite() { eng::Templates::add("CoreTestDeer", buildDeer); }
};

TEST_F(TemplateTest, SpawnBuildsANamedCloneAtThePoseAndWakesItAtOnce) {
    eng::Object* deer = eng::Templates::spawn("CoreTestDeer", {1, 2, 3}, eng::math::euler(0, 90, 0));
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(deer->name(), "CoreTestDeer(Clone)");
    EXPECT_EQ(deer->transform().parent(), nullptr);
    expectNear(deer->transform().position(), {1, 2, 3});
    expectNear(deer->transform().forward(), {1, 0, 0});
    // Nothing wakes while the builder runs; once built, the tree wakes with its pose already set.
    EXPECT_EQ(Probe::events(), (std::vector<std::string>{"built", "deer.create", "deer.at(1,2,3)",
                                                         "deer.enable", "head.create", "head.enable"}));
    // The head's local offset of one unit up is added to the spawn position: 2 + 1 = 3. The yaw
    // does not move it, because it lies on the yaw axis.
    expectNear(deer->transform().find("Head")->position(), {1, 3, 3});

    // Drops the wake events, so the next list holds one frame alone. That frame of 0.02 s fits one
    // physics step, and each phase visits the deer before the head.
    Probe::events().clear();
    engine.frame(0.02f);
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"deer.start", "head.start", "deer.step", "head.step", "deer.frame",
                                        "head.frame", "deer.late", "head.late", "deer.gui", "head.gui"}));
}

TEST_F(TemplateTest, SpawnUnderAParentPlacesTheCloneInWorldSpace) {
    eng::Object& herd = scene.createObject("Herd");
    herd.transform().setPosition({10, 0, 0});
    // The parent is moved and turned so that a pose read as local would show. Local {0, 0, 5}
    // would land at {15, 0, 0} facing +X, not at {0, 0, 5} facing +Z.
    herd.transform().setEulerAngles({0, 90, 0});
    eng::Object* a = eng::Templates::spawn("CoreTestDeer", {0, 0, 5}, eng::math::identity(), &herd);
    eng::Object* b = eng::Templates::spawn("CoreTestDeer", {0, 0, 6}, eng::math::identity(), &herd);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().parent(), &herd.transform());
    EXPECT_EQ(herd.transform().childCount(), 2);
    expectNear(a->transform().position(), {0, 0, 5});
    expectNear(a->transform().forward(), {0, 0, 1});
    expectNear(b->transform().position(), {0, 0, 6});
    EXPECT_EQ(b->name(), "CoreTestDeer(Clone)");
}

TEST_F(TemplateTest, SpawnUnderAnInactiveParentWaitsForItsActivation) {
    eng::Object& pen = scene.createObject("Pen");
    pen.setActive(false);
    eng::Object* deer = eng::Templates::spawn("CoreTestDeer", {}, eng::math::identity(), &pen);
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(Probe::events(), std::vector<std::string>{"built"});
    // Activating the parent wakes the clone inside this call, with no frame in between.
    pen.setActive(true);
    EXPECT_EQ(Probe::events(), (std::vector<std::string>{"built", "deer.create", "deer.at(0,0,0)",
                                                         "deer.enable", "head.create", "head.enable"}));
}

TEST_F(TemplateTest, SpawnMidFrameStartsTheCloneNextFrame) {
    markFrames();
    probe("spawner", [](Probe&, std::string_view h) {
        // The check on the frame count limits this to one spawn, as the handler runs again in the
        // second frame. The clone wakes during frame 1, but its start and its first frame event
        // come in frame 2.
        if (h == "frame" && eng::Time::frameCount() == 1) eng::Templates::spawn("CoreTestDeer");
    });
    engine.runFrames(2, 0.02f);
    EXPECT_EQ(frameOf("deer.create"), 1);
    EXPECT_EQ(frameOf("deer.start"), 2);
    EXPECT_EQ(frameOf("deer.frame"), 2);
}

TEST_F(TemplateTest, AnUnknownTemplateGivesNullAndALogLine) {
    EXPECT_TRUE(eng::Templates::has("CoreTestDeer"));
    EXPECT_FALSE(eng::Templates::has("CoreTestUnicorn"));
    EXPECT_EQ(eng::Templates::spawn("CoreTestUnicorn"), nullptr);
    EXPECT_TRUE(eng::Log::contains("No template named 'CoreTestUnicorn'"));
    // The refused spawn must not leave an empty object behind.
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(TemplateTest, SpawnInsideASceneBuilderWakesOnceWithTheScene) {
    eng::SceneRegistry::add(910, "CoreTestPen", [](eng::Scene& s) {
        eng::Object& pen = s.createObject("Pen");
        eng::Templates::spawn("CoreTestDeer", {0, 0, 3}, eng::math::identity(), &pen);
        // Logged after the spawn returns but before the first wake event, so it shows that a spawn
        // inside a scene builder puts off waking until the whole scene is built.
        Probe::events().push_back("scene built");
    });
    ASSERT_TRUE(engine.loadSceneNow(910));
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"built", "scene built", "deer.create", "deer.at(0,0,3)",
                                        "deer.enable", "head.create", "head.enable"}));
}

} // namespace
