// Synthesis of the whole sound bank at start: it must stay well under 100 ms.
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "game/content/Sounds.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

void BM_SoundBank(benchmark::State& state) {
    for (auto _ : state) {
        // The range argument is the thread count, 0 and then 1 as registered below.
        eng::SoundBank bank(1, game::Sounds::jobs(), game::Sounds::aliases(), int(state.range(0)));
        benchmark::DoNotOptimize(bank.size());
    }
}
BENCHMARK(BM_SoundBank)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Median of several full builds, in milliseconds.
double medianBuildMs(int threads) {
    std::vector<double> ms;
    for (int i = 0; i < 9; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        // Built anew in each round so every sample is a full synthesis. The bank is destroyed
        // after t1 is read, which keeps its teardown out of the time.
        eng::SoundBank bank(1, game::Sounds::jobs(), game::Sounds::aliases(), threads);
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bank.size());
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // With nine samples this is index 4, the middle one, so a few slow builds don't shift the
    // result.
    return ms[ms.size() / 2];
}

// The verdict uses the unrounded time: 99.96 prints as 100.0 and still meets a target of 100.
void report(const char* name, double ms, double target) {
    std::printf("BENCH %s: %.1f ms (target < %.0f) %s\n", name, ms, target, ms < target ? "met" : "missed");
}

} // namespace

// A missed target only shows in the printed line; the exit code stays 0.
int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report("sound bank synthesis", medianBuildMs(0), 100.0);
    report("sound bank synthesis on one core", medianBuildMs(1), 100.0);
    return 0;
}
