// Progress store: a read from memory, a durable write to this machine's disk, a coin change as one
// transaction on the stored balance, and how long a write holds the frame up while another program holds the
// file's lock.
#include "BenchReport.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <sqlite3.h>
#include <vector>

using eng::PreferenceStore;
namespace fs = std::filesystem;

// Times PreferenceStore on real files in a temporary directory: two registered benchmarks first,
// then main's own loops for the reported figures. The store is used through static calls, so each
// section opens its own file and closes it before the next. The process id in the directory's name
// keeps simultaneous runs apart, and main deletes the directory once both the store and the second
// connection are closed.
static fs::path benchDir() {
    fs::path d = fs::temp_directory_path() / ("longshot-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
}

static void BM_StoreRead(benchmark::State& state) {
    PreferenceStore::open((benchDir() / "read.db").string());
    PreferenceStore::setInt("Coins", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(PreferenceStore::getInt("Coins"));
    PreferenceStore::close();
}
BENCHMARK(BM_StoreRead);

static void BM_StoreWrite(benchmark::State& state) {
    PreferenceStore::open((benchDir() / "write.db").string());
    // Counts up so that no write repeats the value before it.
    int i = 0;
    for (auto _ : state)
        PreferenceStore::setInt("Coins", ++i);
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
    // Alternates a stored key with one that this program never sets, which falls back to its
    // default of 1.
    for (int i = 0; i < reads; ++i)
        sink += PreferenceStore::getInt(i & 1 ? "Coins" : "DeerLevelCompleted", 1);
    double readUs = std::chrono::duration<double, std::micro>(clock::now() - t0).count() / reads;
    benchmark::DoNotOptimize(sink);

    // Takes a copy, so sorting leaves the caller's order alone; it must not be empty. For 400
    // samples the index is 396, leaving three slower ones above it.
    auto p99Of = [](std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        return ms[size_t(ms.size() * 0.99)];
    };
    std::vector<double> writes, changes, locked;
    for (int i = 0; i < 400; ++i) {
        auto w0 = clock::now();
        PreferenceStore::setInt("Coins", i);
        writes.push_back(std::chrono::duration<double, std::milli>(clock::now() - w0).count());
    }
    for (int i = 0; i < 400; ++i) {
        auto w0 = clock::now();
        // Reading and writing through the same edit keeps the pair in one transaction. The comma
        // expression only gives the lambda a result of 0.
        PreferenceStore::update(
            [](PreferenceStore::Edit& e) { return e.setInt("Coins", e.getInt("Coins") + 1), 0; });
        changes.push_back(std::chrono::duration<double, std::milli>(clock::now() - w0).count());
    }
    // Another program holds the write lock: each write is kept and retried, and must not stall the frame.
    sqlite3* other = nullptr;
    sqlite3_open((benchDir() / "figures.db").c_str(), &other);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would hold nothing until its first
    // write. Nothing is changed here, so the ROLLBACK only lets go.
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < 100; ++i) {
        auto w0 = clock::now();
        PreferenceStore::setInt("TotalScore", i);
        locked.push_back(std::chrono::duration<double, std::milli>(clock::now() - w0).count());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Must come after the ROLLBACK, when the lock is free, and before the close, as its result is
    // a reported figure.
    const bool caughtUp = PreferenceStore::flush();
    PreferenceStore::close();
    fs::remove_all(benchDir());

    benchReport("store read", readUs, "us", "<=", 0.2);
    benchReport("store write p99", p99Of(writes), "ms", "<=", 2.0);
    benchReport("store coin change p99", p99Of(changes), "ms", "<=", 2.0);
    // The maximum, not p99, since a single slow write is enough to drop a frame; 16.7 ms is one
    // frame at 60 Hz.
    benchReport("store write under a held lock, max", *std::max_element(locked.begin(), locked.end()), "ms",
                "<=", 16.7);
    benchReport("store kept writes saved once the lock went", caughtUp ? 1 : 0, "", ">=", 1);
    return 0;
}
