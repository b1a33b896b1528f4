#pragma once
// A recording behaviour: every hook, message, scheduled call and routine step it sees is appended to one
// shared event list as "<label>.<what>", so a test can assert whole sequences.
#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Probe : public eng::Behaviour {
  public:
    /// Runs after a hook has been logged; `hook` is the short name ("create", "frame", ...).
    using Action = std::function<void(Probe& self, std::string_view hook)>;

    explicit Probe(std::string label, Action action = {})
        : act(std::move(action)), label_(std::move(label)) {}

    static std::vector<std::string>& events() {
        static std::vector<std::string> e;
        return e;
    }
    const std::string& label() const { return label_; }
    void log(std::string_view what) { events().push_back(fmt::format("{}.{}", label_, what)); }

    Action act;
    int steps = 0;

    void onCreate() override { hook("create"); }
    void onEnable() override { hook("enable"); }
    void onDisable() override { hook("disable"); }
    void onStart() override { hook("start"); }
    void onDestroy() override { hook("destroy"); }
    void onFrame() override { hook("frame"); }
    void onPhysicsStep() override {
        ++steps;
        hook("step");
    }
    void onLateFrame() override { hook("late"); }
    void onGui() override { hook("gui"); }

    // Answered by name.
    struct Calls {
        static inline const eng::MethodName Ping{"Ping"};
        static inline const eng::MethodName Hit{"Hit"};
        static inline const eng::MethodName Named{"Named"};
        static inline const eng::MethodName Count{"Count"};
    };
    void ping() { hook("Ping"); }
    void hit(float damage) { log(fmt::format("Hit({})", damage)); }
    void named(std::string who) { log(fmt::format("Named({})", who)); }
    void counted(int n) { log(fmt::format("Count({})", n)); }

    const eng::MethodTable& methods() const override {
        static const eng::MethodTable table = [] {
            eng::MethodTable t;
            t.add(Calls::Ping, &Probe::ping)
                .add(Calls::Hit, &Probe::hit)
                .add(Calls::Named, &Probe::named)
                .add(Calls::Count, &Probe::counted);
            return t;
        }();
        return table;
    }

    /// Logs "<tag>.begin", waits, logs "<tag>.end".
    eng::Routine routine(eng::WaitAwaiter wait, std::string tag = "routine") {
        log(tag + ".begin");
        co_await wait;
        log(tag + ".end");
    }
    /// Counts in `stepWaits` every resumption after a physics step, forever.
    eng::Routine countSteps() {
        for (;;) {
            co_await eng::nextPhysicsStep();
            ++stepWaits;
        }
    }
    int stepWaits = 0;

  private:
    void hook(std::string_view name) {
        log(name);
        if (act) act(*this, name);
    }
    std::string label_;
};
