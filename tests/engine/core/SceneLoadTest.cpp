// Scenes by build index and name, loaded at the end of the frame; statics survive loads and reset on demand.
#include "CoreFixture.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"

namespace {

// A game static as the game declares them: a static member with a process-start value.
struct Tally {
    static int shots;
    static std::string last;
};
// The start values differ from 0 and the empty string, so a reset that merely cleared the statics
// would be noticed.
int Tally::shots = 7;
std::string Tally::last = "none";
// Runs during static initialisation, after the two definitions above because they stand earlier in
// the same file. That order lets tracking see the start values before a test changes them.
const bool kTracked = eng::Statics::track(Tally::shots) && eng::Statics::track(Tally::last);

// Counts living FieldSystem objects. The destructor takes one off, so 0 shows that a scene really
// destroyed its system.
int g_systemsAlive = 0;
struct FieldSystem : eng::System {
    explicit FieldSystem(eng::Scene& s) : scene(s) { ++g_systemsAlive; }
    ~FieldSystem() override { --g_systemsAlive; }
    eng::Scene& scene;
};

// Tests use kMenu + 50, that is 950, as an index with no scene, so nothing may be registered
// there.
constexpr int kMenu = 900, kField = 901;

class SceneLoadTest : public CoreFixture {
  protected:
    // Runs once before the first test of the suite. It only registers the builders; their bodies
    // run when a scene is loaded, once per load.
    static void SetUpTestSuite() {
        eng::SceneRegistry::add(kMenu, "CoreTestMenu", [](eng::Scene& s) {
            s.system<FieldSystem>();
            // The create hook changes both statics and leaves a call and a routine pending for 5
            // seconds, so that later tests can see what a scene change keeps and what it drops.
            s.createObject("Menu").addComponent<Probe>("menu", [](Probe& self, std::string_view h) {
                if (h == "create") {
                    ++Tally::shots;
                    Tally::last = "menu";
                    self.schedule(Probe::Calls::Ping, 5.f);
                    self.startRoutine(self.routine(eng::waitGameSeconds(5)));
                }
            });
        });
        eng::SceneRegistry::add(kField, "CoreTestField", [](eng::Scene& s) {
            s.createObject("Field").addComponent<Probe>("field", [](Probe& self, std::string_view h) {
                // Records the statics as the new scene finds them while being built. After one
                // menu load this logs "shots=8,menu".
                if (h == "create") self.log(fmt::format("shots={},{}", Tally::shots, Tally::last));
            });
        });
    }
};

TEST_F(SceneLoadTest, TheRegistryAnswersByIndexAndName) {
    EXPECT_TRUE(eng::SceneRegistry::has(kMenu));
    EXPECT_FALSE(eng::SceneRegistry::has(kMenu + 50));
    EXPECT_EQ(eng::SceneRegistry::indexOf("CoreTestField"), kField);
    EXPECT_EQ(eng::SceneRegistry::indexOf("CoreTestNowhere"), -1);
    EXPECT_EQ(eng::SceneRegistry::nameOf(kMenu), "CoreTestMenu");
    EXPECT_EQ(eng::SceneRegistry::nameOf(kMenu + 50), "");
}

TEST_F(SceneLoadTest, LoadingDuringAFrameTakesEffectAtItsEnd) {
    // Switches at once, without a frame, and the menu's create hook raises shots from 7 to 8.
    ASSERT_TRUE(engine.loadSceneNow(kMenu));
    EXPECT_EQ(engine.scene().name(), "CoreTestMenu");
    markFrames();
    Probe* menu = engine.scene().findObjectOfType<Probe>();
    ASSERT_NE(menu, nullptr);
    // Replaces the action that the builder installed, which has already done its work in create.
    // The load is requested in the middle of frame 1, yet late and gui of the old scene must still
    // follow.
    menu->act = [](Probe&, std::string_view h) {
        if (h == "frame" && eng::Time::frameCount() == 1) {
            EXPECT_TRUE(eng::Engine::get().loadScene("CoreTestField"));
        }
    };
    Probe::events().clear();
    engine.runFrames(2, 0.02f);
    // The old scene finishes its frame, goes at its end, and the new one is built and awake by then.
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"#1", "menu.start", "menu.step", "menu.frame", "menu.late",
                                        "menu.gui", "menu.disable", "menu.destroy", "field.create",
                                        "field.shots=8,menu", "field.enable", "#2", "field.start",
                                        "field.step", "field.frame", "field.late", "field.gui"}));
    EXPECT_EQ(engine.scene().buildIndex(), kField);
    EXPECT_EQ(engine.scene().name(), "CoreTestField");
    // -1 means that no load is waiting any more.
    EXPECT_EQ(engine.pendingScene(), -1);
}

TEST_F(SceneLoadTest, TheOldScenesCallsRoutinesAndSystemsGoWithIt) {
    ASSERT_TRUE(engine.loadSceneNow(kMenu));
    EXPECT_EQ(g_systemsAlive, 1);
    // The one routine is the menu's 5 second wait, started in its create hook.
    EXPECT_EQ(engine.routines().count(), 1u);
    engine.frame(0.02f);
    ASSERT_TRUE(engine.loadScene(kField));
    engine.frame(0.02f);
    EXPECT_EQ(g_systemsAlive, 0);
    EXPECT_EQ(engine.scene().findSystem<FieldSystem>(), nullptr);
    EXPECT_EQ(engine.routines().count(), 0u);
    // 300 frames of 0.02 s make 6 s, beyond the 5 s of both the scheduled call and the routine, so
    // either would have shown up had it survived.
    engine.runFrames(300, 0.02f); // past the old call's time
    EXPECT_EQ(frameOf("menu.Ping"), -1);
    EXPECT_EQ(frameOf("menu.routine.end"), -1);
}

TEST_F(SceneLoadTest, TimeSinceLoadRestartsButGameTimeRunsOn) {
    engine.runFrames(10, 0.02f);
    engine.loadScene(kMenu);
    // The load happens at the end of this eleventh frame, so the time since load is 0 right after
    // it and 0.02 one frame later. Game time counts all twelve frames: 12 * 0.02 = 0.24.
    engine.frame(0.02f);
    EXPECT_NEAR(eng::Time::timeSinceLevelLoad(), 0.0, 1e-6);
    engine.frame(0.02f);
    EXPECT_NEAR(eng::Time::timeSinceLevelLoad(), 0.02, 1e-6);
    EXPECT_NEAR(eng::Time::time(), 0.24, 1e-6);
}

// Tries an unknown name and an unknown index, through both the deferred and the immediate call. A
// frame then runs, because a load wrongly accepted would only take effect at its end.
TEST_F(SceneLoadTest, AnUnknownSceneIsRefusedAndNothingChanges) {
    scene.createObject("Keep");
    EXPECT_FALSE(engine.loadScene("CoreTestNowhere"));
    EXPECT_TRUE(eng::Log::contains("'CoreTestNowhere'"));
    EXPECT_FALSE(engine.loadScene(kMenu + 50));
    EXPECT_FALSE(engine.loadSceneNow(kMenu + 50));
    EXPECT_TRUE(eng::Log::contains(std::to_string(kMenu + 50)));
    engine.frame(0.02f);
    // Compares addresses: the very same scene must still be current, not a fresh one with similar
    // contents.
    EXPECT_EQ(&engine.scene(), &scene);
    EXPECT_NE(scene.find("Keep"), nullptr);
}

TEST_F(SceneLoadTest, StaticsSurviveLoadsAndResetAllRestoresThem) {
    ASSERT_TRUE(kTracked);
    EXPECT_EQ(Tally::shots, 7); // the fixture reset them
    engine.loadSceneNow(kMenu);
    // Loading the scene that is already current builds it again, so its create hook runs a second
    // time and shots goes from 8 to 9.
    engine.loadScene(kMenu); // once more, by index
    engine.frame(0.02f);
    EXPECT_EQ(engine.scene().name(), "CoreTestMenu");
    EXPECT_EQ(Tally::shots, 9);
    EXPECT_EQ(Tally::last, "menu");
    eng::Statics::resetAll();
    EXPECT_EQ(Tally::shots, 7);
    EXPECT_EQ(Tally::last, "none");
}

} // namespace
