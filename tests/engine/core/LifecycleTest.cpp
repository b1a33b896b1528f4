// Whole lifecycle sequences through the recording probe, one table of cases.
#include "CoreFixture.h"

#include "engine/core/Time.h"

#include <cctype>
#include <map>
#include <set>

using eng::Time;

namespace {

// What a case may touch while it sets up: the scene and the probes by label.
struct Ctx {
    eng::Scene& scene;
    // Non-owning. An entry stays after its object is destroyed, so a case must not look up a label
    // whose probe may be gone.
    std::map<std::string, Probe*> probes;
    // Leads back to the fixture's probe(), which is protected and so out of reach for this struct.
    std::function<Probe&(const std::string&, Probe::Action, eng::Object*, bool)> make;

    // Outside a beginBuild/endBuild pair, an active object's create and enable hooks run inside
    // make(). An action meant for them must be passed as `act`, as assigning it to the returned
    // probe comes too late. The label is stored only afterwards, so a create hook has to use its
    // `self` argument instead of looking itself up.
    Probe& add(const std::string& label, Probe::Action act = {}, eng::Object* parent = nullptr,
               bool active = true) {
        Probe& p = make(label, std::move(act), parent, active);
        probes[label] = &p;
        return p;
    }
    // at() throws for an unknown label, where the map's own operator[] would insert a null pointer
    // to be dereferenced.
    Probe& operator[](const std::string& label) { return *probes.at(label); }
};

// Runs `fn` when `hook` is called during `frame` (frame 0 is before the first frame).
Probe::Action at(std::string_view hook, long frame, std::function<void(Probe&)> fn) {
    // The hook name is copied into a string because the action is kept in the probe and outlives
    // the view passed in.
    return [hook = std::string(hook), frame, fn](Probe& self, std::string_view h) {
        if (h == hook && Time::frameCount() == frame) fn(self);
    };
}

struct LifecycleCase {
    const char* name;
    // Runs after the frame marker is installed and before the first frame, while the frame count
    // is still 0.
    std::function<void(Ctx&)> setup;
    int frames;
    // The events left after the step, late and GUI hooks are dropped. Whatever stands before "#1"
    // happened during setup.
    std::vector<std::string> expected;
};

// gtest prints the parameter of a failing case through this, giving its name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const LifecycleCase& c) { return os << c.name; }

// Every frame advances game time by 0.02 s. Within a frame the order is marker, starts, frame
// hooks, then queued destructions. Delays of 0.03 s are chosen to fall between two frames, so that
// rounding cannot move them to a neighbouring one.
const std::vector<LifecycleCase> kCases = {
    {"created before the first frame",
     [](Ctx& c) { c.add("a"); },
     2,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "#2", "a.frame"}},

    {"destroyed during its own frame: disable then destroy at the end of the frame",
     [](Ctx& c) { c.add("a").act = at("frame", 1, [&c](Probe& p) { c.scene.destroy(p.object()); }); },
     2,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "a.disable", "a.destroy", "#2"}},

    {"a later object destroyed mid-frame still finishes that frame",
     [](Ctx& c) {
         c.add("a");
         c.add("b");
         // destroy() only queues b, so its frame hook still follows a's, and its disable and
         // destroy come after the frame hooks.
         c["a"].act = at("frame", 1, [&c](Probe&) { c.scene.destroy(c["b"].object()); });
     },
     2,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.frame",
      "b.disable", "b.destroy", "#2", "a.frame"}},

    {"destroying a parent destroys its children, every disable before any destroy",
     [](Ctx& c) {
         Probe& p = c.add("p");
         c.add("c", {}, &p.object());
         p.act = at("frame", 1, [&c](Probe& self) { c.scene.destroy(self.object()); });
     },
     2,
     {"p.create", "p.enable", "c.create", "c.enable", "#1", "p.start", "c.start", "p.frame", "c.frame",
      "p.disable", "c.disable", "p.destroy", "c.destroy", "#2"}},

    {"destroyImmediate from another object's hook runs its hooks at once",
     [](Ctx& c) {
         c.add("a");
         c.add("b");
         // Unlike destroy(), this takes effect inside a's hook. b's turn had not come yet, so
         // "b.frame" is missing from frame 1.
         c["a"].act = at("frame", 1, [&c](Probe&) { c.scene.destroyImmediate(c["b"].object()); });
     },
     2,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.disable",
      "b.destroy", "#2", "a.frame"}},

    {"destroy after a delay of game time",
     [](Ctx& c) { c.add("a", at("create", 0, [&c](Probe& p) { c.scene.destroy(p.object(), 0.03f); })); },
     3,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "#2", "a.frame", "a.disable", "a.destroy", "#3"}},

    {"removing one component at the end of the frame leaves the object running",
     [](Ctx& c) {
         Probe& a = c.add("a");
         // Added by hand because add() would create a second object; storing the label keeps
         // c["b"] working.
         c.probes["b"] = &a.object().addComponent<Probe>("b");
         // Naming the component removes b's probe alone. Passing c["b"].object() would take a down
         // too, as both share one object.
         a.act = at("frame", 1, [&c](Probe&) { c.scene.destroy(static_cast<eng::Component&>(c["b"])); });
     },
     2,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.frame",
      "b.disable", "b.destroy", "#2", "a.frame"}},

    {"an object that never woke is destroyed without any hook",
     [](Ctx& c) {
         c.add("a");
         // Created inactive, b has had no create hook, so there is nothing for a disable or
         // destroy hook to undo and its label is absent from the list.
         c.add("b", {}, nullptr, false);
         c["a"].act = at("frame", 1, [&c](Probe&) { c.scene.destroy(c["b"].object()); });
     },
     2,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "#2", "a.frame"}},

    {"objects created mid-frame start before their first frame, in creation order",
     [](Ctx& c) {
         // x and y are created and enabled inside a's frame hook but get no frame hook in that
         // walk. In frame 2 both starts run before the first frame hook.
         c.add("a").act = at("frame", 1, [&c](Probe&) {
             c.add("x");
             c.add("y");
         });
     },
     2,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "x.create", "x.enable", "y.create", "y.enable",
      "#2", "x.start", "y.start", "a.frame", "x.frame", "y.frame"}},

    {"an object created in a physics step starts before that frame's onFrame",
     [](Ctx& c) { c.add("a").act = at("step", 1, [&c](Probe&) { c.add("x"); }); },
     1,
     {"a.create", "a.enable", "#1", "a.start", "x.create", "x.enable", "x.start", "a.frame", "x.frame"}},

    {"activating mid-frame creates and enables at once and starts next frame",
     [](Ctx& c) {
         c.add("a");
         c.add("b", {}, nullptr, false);
         c["a"].act = at("frame", 1, [&c](Probe&) { c["b"].object().setActive(true); });
     },
     2,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "b.create", "b.enable", "#2", "b.start", "a.frame",
      "b.frame"}},

    {"deactivating mid-frame disables at once; reactivating neither creates nor starts again",
     [](Ctx& c) {
         c.add("a");
         c.add("b");
         // Written out because at() ties an action to a single frame, and this one acts in two.
         c["a"].act = [&c](Probe&, std::string_view h) {
             if (h != "frame") return;
             if (Time::frameCount() == 1) c["b"].object().setActive(false);
             // b is enabled at once but has no frame hook until frame 3: it rejoins the dispatch
             // list behind the walk already under way.
             if (Time::frameCount() == 2) c["b"].object().setActive(true);
         };
     },
     3,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.disable",
      "#2", "a.frame", "b.enable", "#3", "a.frame", "b.frame"}},

    {"deactivating a parent disables its children's behaviours",
     [](Ctx& c) {
         Probe& p = c.add("p");
         c.add("c", {}, &p.object());
         // c's own active flag is untouched; it is disabled because its parent is inactive. Its
         // turn had not come, so it has no frame hook in frame 1.
         p.act = at("frame", 1, [](Probe& self) { self.object().setActive(false); });
     },
     2,
     {"p.create", "p.enable", "c.create", "c.enable", "#1", "p.start", "c.start", "p.frame", "p.disable",
      "c.disable", "#2"}},

    {"disabling a behaviour mid-frame takes it out of that frame",
     [](Ctx& c) {
         c.add("a");
         c.add("b");
         c["a"].act = at("frame", 1, [&c](Probe&) { c["b"].setEnabled(false); });
     },
     2,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.disable",
      "#2", "a.frame"}},

    {"disabled in its create hook: no enable and no start until enabled",
     [](Ctx& c) {
         c.add("a");
         // The action goes in through add() since create runs before add() returns. Disabling
         // there suppresses the enable hook that would have followed, and the start with it.
         c.add("b", at("create", 0, [](Probe& self) { self.setEnabled(false); }));
         c["a"].act = at("frame", 2, [&c](Probe&) { c["b"].setEnabled(true); });
     },
     3,
     {"a.create", "a.enable", "b.create", "#1", "a.start", "a.frame", "#2", "a.frame", "b.enable", "#3",
      "b.start", "a.frame", "b.frame"}},

    {"deactivating the object in a create hook leaves its other behaviours asleep",
     [](Ctx& c) {
         // Holds back the create hooks until endBuild(). This lets p1's action be set after the
         // component is added, and has p2 already attached when p1's create hook switches the
         // object off.
         c.scene.beginBuild();
         eng::Object& o = c.scene.createObject("o");
         c.probes["p1"] = &o.addComponent<Probe>("p1");
         c.probes["p2"] = &o.addComponent<Probe>("p2");
         c["p1"].act = at("create", 0, [](Probe& self) { self.object().setActive(false); });
         c.scene.endBuild();
         // On activation p1 gets just its enable, since its create hook has already run, while p2
         // gets both create and enable.
         c.add("a").act = at("frame", 1, [&c](Probe&) { c["p1"].object().setActive(true); });
     },
     2,
     {"p1.create", "a.create", "a.enable", "#1", "a.start", "a.frame", "p1.enable", "p2.create", "p2.enable",
      "#2", "p1.start", "p2.start", "a.frame", "p1.frame", "p2.frame"}},

    {"a scheduled call runs after the frame hooks once its game time is due",
     [](Ctx& c) {
         // Scheduled at game time 0 and due at 0.03. Frame 1 reaches 0.02, which is too early;
         // frame 2 reaches 0.04 and makes the call.
         c.add("a", at("create", 0, [](Probe& self) { self.schedule(Probe::Calls::Ping, 0.03f); }));
     },
     3,
     {"a.create", "a.enable", "#1", "a.start", "a.frame", "#2", "a.frame", "a.Ping", "#3", "a.frame"}},

    {"a scheduled call to a destroyed object never runs",
     [](Ctx& c) {
         c.add("a", [&c](Probe& self, std::string_view h) {
             if (h == "create") self.schedule(Probe::Calls::Ping, 0.03f);
             if (h == "frame" && Time::frameCount() == 1) c.scene.destroy(self.object());
         });
         // b schedules the same call as a but survives. Its Ping in frame 2 proves that the time
         // did come, so a's missing one is due to its destruction.
         c.add("b", [](Probe& self, std::string_view h) {
             if (h == "create") self.schedule(Probe::Calls::Ping, 0.03f);
         });
     },
     3,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.frame",
      "a.disable", "a.destroy", "#2", "b.frame", "b.Ping", "#3", "b.frame"}},

    {"a message to a destroyed object finds nothing to reach",
     [](Ctx& c) {
         c.add("a");
         c.add("b");
         // A Ref instead of c["b"], because in frame 2 the stored probe pointer would refer to a
         // destroyed probe, while target.get() returns null.
         eng::Ref<eng::Object> target(c["b"].object());
         c["a"].act = [&c, target](Probe& self, std::string_view h) {
             if (h != "frame") return;
             if (Time::frameCount() == 1) c.scene.destroy(*target);
             if (Time::frameCount() == 2) {
                 if (eng::Object* o = target.get())
                     o->sendMessage(Probe::Calls::Ping);
                 else
                     self.log("targetGone");
             }
         };
     },
     2,
     {"a.create", "a.enable", "b.create", "b.enable", "#1", "a.start", "b.start", "a.frame", "b.frame",
      "b.disable", "b.destroy", "#2", "a.frame", "a.targetGone"}},

    {"a routine runs to its end while its owner lives",
     [](Ctx& c) {
         // The routine runs up to its first wait inside the start hook, hence "a.routine.begin"
         // before "a.frame". It starts at game time 0.02 and is due at 0.05: frame 2 is at 0.04,
         // so it resumes in frame 3, at 0.06.
         c.add("a").act =
             at("start", 1, [](Probe& self) { self.startRoutine(self.routine(eng::waitGameSeconds(0.03))); });
     },
     3,
     {"a.create", "a.enable", "#1", "a.start", "a.routine.begin", "a.frame", "#2", "a.frame", "#3", "a.frame",
      "a.routine.end"}},

    {"a routine outliving its owner is cut off",
     [](Ctx& c) {
         c.add("a").act = [&c](Probe& self, std::string_view h) {
             if (h == "start") self.startRoutine(self.routine(eng::waitGameSeconds(0.03)));
             // Destroyed in frame 1, two frames before the routine would resume. All three frames
             // are run so that a late resumption would show up.
             if (h == "frame" && Time::frameCount() == 1) c.scene.destroy(self.object());
         };
     },
     3,
     {"a.create", "a.enable", "#1", "a.start", "a.routine.begin", "a.frame", "a.disable", "a.destroy", "#2",
      "#3"}},

    {"deactivation stops routines while scheduled calls keep running",
     [](Ctx& c) {
         c.add("a").act = [](Probe& self, std::string_view h) {
             if (h == "start") {
                 self.startRoutine(self.routine(eng::waitGameSeconds(0.03)));
                 // Due at 0.05 like the routine above, so both would act in frame 3. Only the Ping
                 // appears there, although its object has been inactive since frame 1.
                 self.schedule(Probe::Calls::Ping, 0.03f);
             }
             if (h == "frame" && Time::frameCount() == 1) self.object().setActive(false);
         };
     },
     3,
     {"a.create", "a.enable", "#1", "a.start", "a.routine.begin", "a.frame", "a.disable", "#2", "#3",
      "a.Ping"}},
};

// gtest accepts only letters, digits and underscores in a test name. Each run of other characters
// becomes one underscore and leading ones are dropped, so "own frame: disable" gives
// "own_frame_disable". Case names that differ only in punctuation would collide, and gtest needs
// them to be unique.
std::string testName(std::string_view text) {
    std::string out;
    for (char ch : text)
        if (std::isalnum(static_cast<unsigned char>(ch)))
            out += ch;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    // Text ending in punctuation leaves an underscore behind.
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

// gtest builds a new fixture for every case, so recorded events do not carry over from one to the
// next.
class LifecycleSequence : public CoreFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleSequence, MatchesTheRecordedHooks) {
    const LifecycleCase& lc = GetParam();
    // Must come before the first frame, or "#1" would be missing.
    markFrames();
    // The actions hold this context by reference, so it must outlive runFrames(). It is gone
    // before the fixture is torn down, so an action must not use it in hooks that may run then.
    Ctx ctx{scene, {}, [this](const std::string& l, Probe::Action act, eng::Object* p, bool a) -> Probe& {
                return probe(l, std::move(act), p, a);
            }};
    lc.setup(ctx);
    // One physics step per frame; the step, late and GUI hooks are left out of the sequences.
    engine.runFrames(lc.frames, 0.02f);
    // Dropping by suffix leaves the effects of an action in a step hook visible: "a.step" goes,
    // but the "x.create" it caused stays.
    std::vector<std::string> seen;
    for (auto& e : Probe::events())
        if (!e.ends_with(".step") && !e.ends_with(".late") && !e.ends_with(".gui")) seen.push_back(e);
    EXPECT_EQ(seen, lc.expected);
}

INSTANTIATE_TEST_SUITE_P(Core, LifecycleSequence, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LifecycleCase>& i) {
                             // Without this generator the cases would be known by their index
                             // alone.
                             return testName(i.param.name);
                         });

} // namespace
