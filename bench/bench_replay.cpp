// What recording costs: the hunting bot's headless run of level 3 (seed 9) with and without an input
// recorder (the replay file encoded and written at the end included), runs alternating.
#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ReplayWriter.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

struct Run {
    double seconds = 0;
    long frames = 0;
    size_t events = 0;
    std::string outcome;
};

Run botRun(bool record, const std::string& file) {
    eng::Statics::resetAll();
    eng::ScriptedInput::clear();
    eng::PreferenceStore::open(":memory:");
    eng::PreferenceStore::setInt("StartDeerlevel", 3);
    eng::PreferenceStore::setInt("Sniper", 1);
    eng::Random::seed(9);
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    Run r;
    {
        eng::Engine engine;
        eng::InputSystem::install();
        eng::InputRecorder rec;
        engine.loadSceneNow(game::kGameplaySceneIndex);
        const auto t0 = clock_type::now();
        if (record) rec.attach();
        while (!engine.quitRequested() && r.frames < 60 * 60 * 5) {
            if (record) rec.frameLength(r.frames + 1, kFrame);
            engine.frame(kFrame);
            ++r.frames;
        }
        if (record) {
            rec.finish(r.frames);
            r.events = rec.replay().events.size();
            std::string why;
            if (!eng::ReplayWriter::writeFile(rec.replay(), file, why))
                std::fprintf(stderr, "write failed: %s\n", why.c_str());
        }
        r.seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
        r.outcome = RunReport::outcome();
    }
    HuntingBot::mode = HuntingBot::Mode::Off;
    eng::PreferenceStore::close();
    return r;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One axis change fed to the input state, without (0) and with (1) a recorder attached: the difference is
// the recorder's cost per input event.
static void BM_AxisChange(benchmark::State& state) {
    eng::InputRecorder rec;
    if (state.range(0)) rec.attach();
    long n = 0;
    for (auto _ : state) {
        eng::InputState::get().setAxisOverride("Mouse X", 0.25f);
        if ((++n & 1023) == 0) rec.replay().events.clear();
    }
    rec.detach();
}
BENCHMARK(BM_AxisChange)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    game::registerContent();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    const std::string file = (std::filesystem::temp_directory_path() / "bench-replay.lsr").string();
    botRun(false, file); // warm caches and the allocator
    // Alternating pairs, the order flipped every pair, so drift in the machine's load hits both alike. The
    // fastest run of each kind is the least disturbed by other work on the machine; medians are shown too.
    std::vector<double> plain, recorded;
    Run last;
    for (int i = 0; i < 15; ++i) {
        const bool recordFirst = i % 2 == 1;
        if (recordFirst) recorded.push_back((last = botRun(true, file)).seconds);
        plain.push_back(botRun(false, file).seconds);
        if (!recordFirst) recorded.push_back((last = botRun(true, file)).seconds);
    }
    std::remove(file.c_str());
    const double a = *std::min_element(plain.begin(), plain.end());
    const double b = *std::min_element(recorded.begin(), recorded.end());
    std::printf(
        "bot run of level 3: %s in %ld frames, %zu input events recorded; fastest %.3f s plain, %.3f s "
        "recording; medians %.3f s and %.3f s\n",
        last.outcome.c_str(), last.frames, last.events, a, b, median(plain), median(recorded));
    benchReport("recording's cost on a headless bot run", (b - a) / a * 100.0, "%", "<=", 1.0);
    return 0;
}
