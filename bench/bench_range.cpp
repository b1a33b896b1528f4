// The weapon range as the game builds it: the CPU cost of one simulated frame with every target standing and
// a gun firing, headless; the frames of a ten-barrel chain going off and of the flamethrower's stream; and
// how much faster than real time the range bot finishes its run.
#include "BenchFrames.h"
#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/arsenal/FlameThrower.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/weaponselector.h"
#include "game/bot/RangeBot.h"
#include "game/bot/RangeReport.h"
#include "game/content/Content.h"
#include "game/content/RangeProps.h"
#include "game/content/RangeScene.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

// The range with the machine gun out and its trigger held: a shot every few frames, cases, impacts.
void startFiring(eng::Engine& engine) {
    eng::Statics::resetAll();
    eng::ScriptedInput::clear();
    eng::PreferenceStore::open(":memory:");
    eng::Random::seed(1);
    eng::InputSystem::install();
    engine.loadSceneNow(game::kRangeSceneIndex);
    engine.runFrames(150, kFrame); // past the inventory's 2 s gate
    eng::ScriptedInput::pressKey(eng::Key::Num5);
    engine.runFrames(3, kFrame);
    eng::ScriptedInput::pressButton("Fire1"); // closes the panel: the machine gun comes out
    engine.runFrames(90, kFrame);
    eng::ScriptedInput::holdButton("Fire1");
    engine.runFrames(60, kFrame);
}

template <class F> double medianFrameMs(eng::Engine& engine, int frames, F each);

// The range with nothing out yet, past the inventory's gate.
void standStill(eng::Engine& engine) {
    eng::Statics::resetAll();
    eng::ScriptedInput::clear();
    eng::PreferenceStore::open(":memory:");
    eng::Random::seed(1);
    eng::InputSystem::install();
    engine.loadSceneNow(game::kRangeSceneIndex);
    engine.runFrames(150, kFrame);
}

struct Chain {
    double meanMs = 0, worstMs = 0;
    int frames = 0;
    int wentOff = 0;
};

// Ten barrels in a row downrange with crates behind them; the first is shot to pieces and the chain runs:
// blasts, wrecks, debris, pushed bodies. Timed frame by frame until the last blast has pushed and hurt.
Chain barrelChain() {
    eng::Engine engine;
    standStill(engine);
    std::vector<eng::Object*> barrels;
    for (int k = 0; k < 10; ++k)
        barrels.push_back(&game::range::barrelAt(engine.scene(), -8.f + 0.75f * float(k), 40.f));
    std::vector<eng::Ref<eng::Object>> refs(barrels.begin(), barrels.end());
    engine.runFrames(30, kFrame); // settled on the ground
    barrels[0]->sendMessage(kit::kDamage, 1000.f);
    Chain c;
    double total = 0;
    for (int i = 0; i < int(4.f / kFrame); ++i) {
        auto t0 = clock_type::now();
        engine.frame(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
        total += ms;
        c.worstMs = std::max(c.worstMs, ms);
        ++c.frames;
    }
    c.meanMs = total / c.frames;
    for (auto& b : refs)
        c.wentOff += !b;
    return c;
}

// The flamethrower's stream: the median frame with its trigger held, less the median frame with it out and
// idle, aimed at the dummies so the particles land.
double flameStreamMs() {
    eng::Engine engine;
    standStill(engine);
    eng::ScriptedInput::pressKey(eng::Key::Num9);
    engine.runFrames(3, kFrame);
    eng::ScriptedInput::pressButton("Fire1");
    engine.runFrames(120, kFrame);
    auto refuel = [&] {
        if (auto* inv = engine.scene().findObjectOfType<weaponselector>())
            if (inv->currentammo < 10)
                if (eng::Object* gun = inv->Weapons[size_t(inv->WeaponIndex())].get())
                    gun->broadcastMessage(kit::kPickAmmo, 300);
    };
    const double idle = medianFrameMs(engine, 300, [] {});
    eng::ScriptedInput::holdButton("Fire1");
    engine.runFrames(60, kFrame);
    const double burning = medianFrameMs(engine, 300, refuel);
    auto* flamer = engine.scene().findObjectOfType<FlameThrower>();
    eng::ScriptedInput::clear();
    return flamer && flamer->burning() ? std::max(0.0, burning - idle) : -1.0; // -1: it never burnt
}

// Keeps the magazine from running dry so every measured frame is a firing one.
void topUp(eng::Engine& engine) {
    if (auto* inv = engine.scene().findObjectOfType<weaponselector>())
        if (inv->currentammo < 20)
            if (eng::Object* gun = inv->Weapons[size_t(inv->WeaponIndex())].get())
                gun->broadcastMessage(kit::kPickAmmo, 300);
}

template <class F> double medianFrameMs(eng::Engine& engine, int frames, F each) {
    return bench::medianFrameMs(engine, kFrame, frames, each);
}

static void BM_RangeFrameFiring(benchmark::State& state) {
    eng::Engine engine;
    startFiring(engine);
    for (auto _ : state)
        engine.frame(kFrame);
    eng::ScriptedInput::clear();
}
BENCHMARK(BM_RangeFrameFiring)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    game::registerContent();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    double firing = 0;
    {
        eng::Engine engine;
        startFiring(engine);
        firing = medianFrameMs(engine, 600, [&] { topUp(engine); });
        eng::ScriptedInput::clear();
    }
    const Chain chain = barrelChain();
    const double flame = flameStreamMs();
    double speedup = 0;
    bool done = false;
    {
        eng::Engine engine;
        eng::Statics::resetAll();
        eng::ScriptedInput::clear();
        RangeBot::enabled = true;
        eng::PreferenceStore::open(":memory:");
        eng::Random::seed(1);
        eng::InputSystem::install();
        engine.loadSceneNow(game::kRangeSceneIndex);
        auto t0 = clock_type::now();
        int frames = 0;
        while (!engine.quitRequested() && frames < 60 * 60 * 5) {
            engine.frame(kFrame);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        done = RangeReport::finished;
        speedup = double(frames) * kFrame / std::max(1e-6, wall);
        RangeBot::enabled = false;
        std::printf("%s\n", RangeReport::summary().c_str());
    }
    benchReport("range frame, all targets, machine gun firing", firing, "ms", "<=", 0.2);
    benchReport("range frame, ten-barrel chain going off (" + std::to_string(chain.wentOff) +
                    " went off; mean of " + std::to_string(chain.frames) + " frames)",
                chain.meanMs, "ms", "<=", 1.0);
    benchReport("range frame, ten-barrel chain going off (worst frame)", chain.worstMs, "ms", "<=", 2.0);
    benchReport("flamethrower stream (frame burning less frame idle)", flame, "ms", "<=", 0.3);
    benchReport("range bot run vs real time" + std::string(done ? "" : " (not finished)"),
                done ? speedup : 0.0, "x", ">=", 50.0);
    return 0;
}
