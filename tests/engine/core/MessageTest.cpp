// Messages by name: to an object, upwards through its parents, downwards through its children.
#include "CoreFixture.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace {

// A bare text is never taken for a method name: every send, schedule and table entry names a declared
// constant, so a misspelt name fails to compile.
static_assert(!std::is_convertible_v<const char*, eng::MethodName>);
static_assert(!std::is_convertible_v<std::string, eng::MethodName>);
static_assert(!std::is_convertible_v<eng::Name, eng::MethodName>);

// Selects which of the three message calls the test makes; the switch in the test body maps each
// value to one call.
enum class Route { Send, Up, Down };

struct MessageCase {
    const char* name;
    const char* from;
    Route route;
    const char* method;
    // An empty value means no argument, which Hit sees as 0. A number is converted to the
    // parameter's type where it fits: 2.7f reaches Count's int as 2, while 1e20f lies outside the
    // int range and is refused with a log line.
    eng::MsgArg arg;
    eng::SendOptions options;
    // The entire event list in order, not a subset. An empty list also means the call must return
    // false, so refused and dropped messages share that expectation.
    std::vector<std::string> received;
    const char* error; // a log line that must appear, or null for none
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) { return os << c.name; }

constexpr auto kAny = eng::SendOptions::DontRequireReceiver;
constexpr auto kRequire = eng::SendOptions::RequireReceiver;

// root [root, rootOff (disabled)]
//   mid (no behaviour)
//     leaf [leaf]
//     sleeper (inactive) [sleeper]
class Messages : public CoreFixture, public ::testing::WithParamInterface<MessageCase> {
  protected:
    // Rebuilds the tree for each case. The order matters: root and rootOff share one object and
    // answer in the order they were added, which the expected lists spell out.
    void SetUp() override {
        Probe& root = probe("root");
        root.object().addComponent<Probe>("rootOff").setEnabled(false);
        eng::Object& mid = scene.createObject("mid", &root.object());
        probe("leaf", {}, &mid);
        probe("sleeper", {}, &mid, false);
        // Building the tree logs lifecycle hooks such as create and enable. They have to go,
        // because the test compares the whole list with the messages received.
        Probe::events().clear();
    }
    // Returns the first object with that name. An unknown name throws, so a mistyped `from` in the
    // table fails its case instead of yielding a null to dereference.
    eng::Object& object(const char* name) {
        for (auto& o : scene.objects())
            if (o->name() == name) return *o;
        throw std::runtime_error(name);
    }
};

TEST_P(Messages, ReachTheRightReceivers) {
    const MessageCase& c = GetParam();
    eng::Object& from = object(c.from);
    // Set by whichever route runs. It starts false, so a route missing from the switch would fail
    // the cases that expect a receiver.
    bool answered = false;
    switch (c.route) {
    case Route::Send:
        answered = from.sendMessage(eng::MethodName(c.method), c.arg, c.options);
        break;
    case Route::Up:
        answered = from.sendMessageUpwards(eng::MethodName(c.method), c.arg, c.options);
        break;
    case Route::Down:
        answered = from.broadcastMessage(eng::MethodName(c.method), c.arg, c.options);
        break;
    }
    EXPECT_EQ(Probe::events(), c.received);
    // The return value reports whether a method really ran, not whether one was declared. Count
    // with NAN finds a matching method, but the argument is refused, so the list is empty and the
    // answer must be false.
    EXPECT_EQ(answered, !c.received.empty());
    // With no expected error the log must be completely empty, so a message dropped under kAny has
    // to be dropped silently. The text streamed after an expectation is evaluated only when it
    // fails, so front() is not called on an empty log.
    if (c.error)
        EXPECT_TRUE(eng::Log::contains(c.error)) << c.error;
    else
        EXPECT_TRUE(eng::Log::lines().empty()) << eng::Log::lines().front().text;
}

// clang-format off
const MessageCase kCases[] = {
    {"send", "leaf", Route::Send, "Ping", {}, kAny, {"leaf.Ping"}, nullptr},
    {"sendNoReceiverIsDropped", "mid", Route::Send, "Ping", {}, kAny, {}, nullptr},
    {"sendRequiredNoReceiverLogs", "mid", Route::Send, "Ping", {}, kRequire, {},
     "SendMessage Ping has no receiver on 'mid'"},
    {"sendUnknownMethodRequired", "root", Route::Send, "Nope", {}, kRequire, {},
     "SendMessage Nope has no receiver on 'root'"},
    {"sendReachesDisabledBehaviours", "root", Route::Send, "Ping", {}, kAny, {"root.Ping", "rootOff.Ping"},
     nullptr},
    {"sendToInactiveObjectIsDropped", "sleeper", Route::Send, "Ping", {}, kAny, {}, nullptr},
    {"sendToInactiveObjectRequired", "sleeper", Route::Send, "Ping", {}, kRequire, {},
     "SendMessage Ping has no receiver on 'sleeper'"},
    {"upFromLeaf", "leaf", Route::Up, "Ping", {}, kAny, {"leaf.Ping", "root.Ping", "rootOff.Ping"}, nullptr},
    {"upFromMidSkipsItself", "mid", Route::Up, "Ping", {}, kRequire, {"root.Ping", "rootOff.Ping"}, nullptr},
    {"upFromRootGoesNoHigher", "root", Route::Up, "Ping", {}, kAny, {"root.Ping", "rootOff.Ping"}, nullptr},
    {"upNoReceiverRequired", "leaf", Route::Up, "Nope", {}, kRequire, {},
     "SendMessage Nope has no receiver on 'leaf'"},
    {"downFromRootDepthFirstSkippingInactive", "root", Route::Down, "Ping", {}, kAny,
     {"root.Ping", "rootOff.Ping", "leaf.Ping"}, nullptr},
    {"downFromMid", "mid", Route::Down, "Ping", {}, kAny, {"leaf.Ping"}, nullptr},
    {"downFromLeafGoesNoLower", "leaf", Route::Down, "Ping", {}, kAny, {"leaf.Ping"}, nullptr},
    {"downNoReceiverDropped", "mid", Route::Down, "Nope", {}, kAny, {}, nullptr},
    {"downNoReceiverRequired", "mid", Route::Down, "Nope", {}, kRequire, {},
     "SendMessage Nope has no receiver on 'mid'"},
    {"floatArgument", "leaf", Route::Send, "Hit", 50.f, kAny, {"leaf.Hit(50)"}, nullptr},
    {"intArgumentForAFloatParameter", "leaf", Route::Up, "Hit", 3, kAny,
     {"leaf.Hit(3)", "root.Hit(3)", "rootOff.Hit(3)"}, nullptr},
    {"noArgumentGivesTheDefault", "leaf", Route::Send, "Hit", {}, kAny, {"leaf.Hit(0)"}, nullptr},
    {"textArgument", "leaf", Route::Send, "Named", std::string("deer"), kAny, {"leaf.Named(deer)"}, nullptr},
    {"floatForAnIntParameterTruncates", "leaf", Route::Send, "Count", 2.7f, kAny, {"leaf.Count(2)"}, nullptr},
    {"nanForAnIntParameterIsRefused", "leaf", Route::Send, "Count", NAN, kAny, {},
     "the argument does not fit"},
    {"hugeFloatForAnIntParameterIsRefused", "leaf", Route::Send, "Count", 1e20f, kAny, {},
     "the argument does not fit"},
    {"argumentOfTheWrongTypeIsRefused", "leaf", Route::Send, "Hit", std::string("lots"), kAny, {},
     "the argument does not fit"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Core, Messages, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& i) {
                             // The names become part of the test names, so they must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

using MessageTest = CoreFixture;

// The root handles Ping first and destroys the leaf before the broadcast gets there. The leaf logs
// its disable and destroy but no Ping, and its sibling still gets the message, so the walk must
// cope with children vanishing under it.
TEST_F(MessageTest, AnObjectDestroyedMidBroadcastIsSkipped) {
    Probe& root = probe("root");
    Probe& leaf = probe("leaf", {}, &root.object());
    probe("other", {}, &root.object());
    // The action runs after every hook of the root, so the name check matters: `leaf` dangles once
    // destroyed, and a later hook such as disable must not touch it again.
    root.act = [this, &leaf](Probe&, std::string_view h) {
        if (h == "Ping") scene.destroyImmediate(leaf.object());
    };
    Probe::events().clear();
    EXPECT_TRUE(root.object().broadcastMessage(Probe::Calls::Ping));
    EXPECT_EQ(Probe::events(),
              (std::vector<std::string>{"root.Ping", "leaf.disable", "leaf.destroy", "other.Ping"}));
}

// destroy() only marks the object until the frame ends, so `a` is still a valid reference here.
// The mark alone is enough to make the send return false and run nothing.
TEST_F(MessageTest, AnObjectMarkedForDestructionNoLongerAnswers) {
    Probe& a = probe("a");
    scene.destroy(a.object());
    Probe::events().clear();
    EXPECT_FALSE(a.object().sendMessage(Probe::Calls::Ping));
    EXPECT_TRUE(Probe::events().empty());
}

} // namespace
