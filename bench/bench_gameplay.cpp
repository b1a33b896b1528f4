// The gameplay scene as the game builds it: the CPU cost of one simulated frame of a level in play, headless,
// and how much faster than real time the hunting bot wins level 1.
#include "BenchFrames.h"
#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"
#include "game/level/TextTyper.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/KillCamChoice.h"
#include "game/wildlife/DeerMovement.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
// A fixed simulated step, so a frame advances the game by the same amount however long the machine
// takes to compute it.
constexpr float kFrame = 1.f / 60.f;

// Loads a level and closes its briefing the way its button does; returns once play has begun.
void startLevel(eng::Engine& engine, int level, KillCamChoice::Mode killCam = KillCamChoice::Mode::LastKill) {
    // The reset comes first and the load last, so the level starts from the settings written in
    // between and not from what an earlier run in this process left behind.
    eng::Statics::resetAll();
    eng::PreferenceStore::open(":memory:");
    KillCamChoice::store(killCam);
    eng::PreferenceStore::setInt("StartDeerlevel", level);
    eng::PreferenceStore::setInt("Sniper", 1);
    engine.loadSceneNow(game::kGameplaySceneIndex);
    // 90 frames are 1.5 s of game time, half a second past the animals' arrival.
    engine.runFrames(90, kFrame); // the level's animals appear after 1 s
    if (auto* typer = engine.scene().findObjectOfType<TextTyper>()) typer->DeActive();
    // Another simulated second passes untimed before the caller starts measuring.
    engine.runFrames(60, kFrame);
}

template <class F> double medianFrameMs(eng::Engine& engine, int frames, F each) {
    return bench::medianFrameMs(engine, kFrame, frames, each);
}

// Tops the scene up to count bullets: with 3 in flight and a count of 5 it spawns 2, and with 5 or
// more it spawns none. Bullets are recognised by the name alone, so a renamed template would go
// uncounted and add count more on each call. Counting ends before spawning starts, so the object
// list isn't walked while it grows.
void keepBulletsFlying(eng::Engine& engine, int count) {
    int flying = 0;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Bullet1(Clone)") ++flying;
    for (; flying < count; ++flying) {
        eng::Vec3 from(eng::Random::range(-100.f, 100.f), 20.f, -150.f);
        eng::Templates::spawn("Bullet1", from, eng::math::euler(eng::Random::range(-2.f, 2.f), 0, 0));
    }
}

static void BM_LevelFrameNoAnimals(benchmark::State& state) {
    eng::Engine engine;
    startLevel(engine, 1);
    for (DeerMovement* m : engine.scene().findObjectsOfType<DeerMovement>())
        engine.scene().destroy(m->object());
    // Two untimed frames keep the aftermath of the removal out of the measurement.
    engine.runFrames(2, kFrame);
    for (auto _ : state)
        engine.frame(kFrame);
}
BENCHMARK(BM_LevelFrameNoAnimals)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    game::registerContent();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    double noAnimals = 0, busiest = 0, busiestEveryHit = 0;
    int herd = 0;
    {
        // Each run has its own block, so its engine is gone before the next is built.
        eng::Engine engine;
        startLevel(engine, 1);
        for (DeerMovement* m : engine.scene().findObjectsOfType<DeerMovement>())
            engine.scene().destroy(m->object());
        engine.runFrames(2, kFrame);
        noAnimals = medianFrameMs(engine, 600, [] {});
    }
    {
        eng::Engine engine;
        startLevel(engine, 12);
        // Counted before any bullet is spawned, so the printed figure is the herd at the start of
        // the measurement.
        herd = int(engine.scene().findObjectsOfType<DeerMovement>().size());
        busiest = medianFrameMs(engine, 600, [&] { keepBulletsFlying(engine, 5); });
    }
    {
        // The same with the action camera handed to every bullet ("every hit").
        eng::Engine engine;
        startLevel(engine, 12, KillCamChoice::Mode::EveryHit);
        busiestEveryHit = medianFrameMs(engine, 600, [&] { keepBulletsFlying(engine, 5); });
    }
    double speedup = 0;
    std::string outcome;
    {
        HuntingBot::mode = HuntingBot::Mode::Hunt;
        eng::Engine engine;
        eng::Statics::resetAll();
        // Set again after resetAll, so the bot is hunting when the scene loads whatever the reset
        // did to the mode.
        HuntingBot::mode = HuntingBot::Mode::Hunt;
        eng::PreferenceStore::open(":memory:");
        eng::PreferenceStore::setInt("StartDeerlevel", 1);
        eng::PreferenceStore::setInt("Sniper", 1);
        // Seeded before the load, so random draws made while the scene is built follow from the
        // seed too.
        eng::Random::seed(1);
        eng::InputSystem::install(); // the bot plays through the input system, as a player would
        engine.loadSceneNow(game::kGameplaySceneIndex);
        // Started after the load, which keeps the scene's build out of the speed-up.
        auto t0 = clock_type::now();
        int frames = 0;
        // Stops when the game asks to quit, or after 18,000 frames, which is 5 minutes of game
        // time.
        while (!engine.quitRequested() && frames < 60 * 60 * 5) {
            engine.frame(kFrame);
            ++frames;
        }
        double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        outcome = RunReport::outcome();
        // Simulated seconds over real ones: 7,200 frames are 120 s of play, so 2 s of wall time
        // gives 60. The floor on wall avoids a division by zero.
        speedup = double(frames) * kFrame / std::max(1e-6, wall);
        HuntingBot::mode = HuntingBot::Mode::Off;
    }
    std::printf("level 12 herd: %d animals; bot run on level 1: %s\n", herd, outcome.c_str());
    benchReport("level frame in play, no animals", noAnimals, "ms", "<=", 0.1);
    benchReport("busiest level frame, herd and 5 bullets", busiest, "ms", "<=", 0.2);
    benchReport("busiest level frame, action camera on every hit", busiestEveryHit, "ms", "<=", 0.2);
    // A run that wasn't won reports 0, which misses the target of 50, so a quick loss can't pass
    // as a fast win.
    benchReport("bot win of level 1 vs real time" + std::string(outcome == "won" ? "" : " (not won)"),
                outcome == "won" ? speedup : 0.0, "x", ">=", 50.0);
    return 0;
}
