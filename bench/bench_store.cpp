// Progress store: a read from memory, and a durable write to this machine's disk.
#include "BenchReport.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <vector>

using eng::PreferenceStore;
namespace fs = std::filesystem;

static fs::path benchDir() {
    fs::path d = fs::temp_directory_path() / ("longshot-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

static void BM_StoreRead(benchmark::State& state) {
    PreferenceStore::open((benchDir() / "read.db").string());
    PreferenceStore::setInt("Coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::getInt("Coins"));
    PreferenceStore::close();
}
BENCHMARK(BM_StoreRead);

static void BM_StoreWrite(benchmark::State& state) {
    PreferenceStore::open((benchDir() / "write.db").string());
    int i = 0;
    for (auto _ : state) PreferenceStore::setInt("Coins", ++i);
    PreferenceStore::close();
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    using clock = std::chrono::steady_clock;
    PreferenceStore::open((benchDir() / "figures.db").string());
    PreferenceStore::setInt("Coins", 1);
    const int reads = 2'000'000;
    long long sink = 0;
    auto t0 = clock::now();
    for (int i = 0; i < reads; ++i) sink += PreferenceStore::getInt(i & 1 ? "Coins" : "DeerLevelCompleted", 1);
    double readUs = std::chrono::duration<double, std::micro>(clock::now() - t0).count() / reads;
    benchmark::DoNotOptimize(sink);

    std::vector<double> writes;
    for (int i = 0; i < 400; ++i) {
        auto w0 = clock::now();
        PreferenceStore::setInt("Coins", i);
        writes.push_back(std::chrono::duration<double, std::milli>(clock::now() - w0).count());
    }
    std::sort(writes.begin(), writes.end());
    double p99 = writes[size_t(writes.size() * 0.99)];
    PreferenceStore::close();
    fs::remove_all(benchDir());

    benchReport("store read", readUs, "us", "<=", 1.0);
    benchReport("store write p99", p99, "ms", "<=", 2.0);
    return 0;
}
