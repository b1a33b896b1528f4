// Engine core: the per-frame dispatch of onFrame over 10,000 behaviours, against a bare loop of virtual
// calls doing the same work on the same objects.
#include "BenchReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kBehaviours = 10'000;

class Counter : public eng::Behaviour {
  public:
    void onFrame() override { ++count; }
    long count = 0;
};

// One engine for the whole run (only one may exist), with one counter per object like a real scene.
struct World {
    eng::Engine engine;
    std::vector<eng::Behaviour*> bare; // the same behaviours, in list order, for the bare loop
    World() {
        eng::Scene& s = engine.resetScene("Bench");
        for (int i = 0; i < kBehaviours; ++i)
            bare.push_back(&s.createObject("c").addComponent<Counter>());
        engine.runFrames(2, 1.f / 60); // starts everything; hooks left unoverridden drop out of their lists
    }
    long total() const {
        long n = 0;
        for (auto* b : bare)
            n += static_cast<Counter*>(b)->count;
        return n;
    }
};

World* g_world = nullptr;

// Out of line so the compiler can't see which class the pointers hold and inline the call.
[[gnu::noinline]] void bareLoop(const std::vector<eng::Behaviour*>& bs) {
    for (eng::Behaviour* b : bs)
        b->onFrame();
}

void BM_EngineFrame(benchmark::State& state) {
    for (auto _ : state)
        g_world->engine.frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameListDispatch(benchmark::State& state) {
    eng::FrameLists& lists = g_world->engine.scene().lists();
    for (auto _ : state)
        lists.dispatch(eng::FrameLists::Frame);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_FrameListDispatch)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoop(benchmark::State& state) {
    for (auto _ : state)
        bareLoop(g_world->bare);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

// Best of several rounds, in seconds per pass: the least disturbed figure on a shared machine.
template <class F> double bestSecondsPerPass(F&& pass) {
    using clock = std::chrono::steady_clock;
    constexpr int kRounds = 15, kPasses = 200;
    double best = 1e30;
    for (int r = 0; r < kRounds; ++r) {
        auto t0 = clock::now();
        for (int i = 0; i < kPasses; ++i)
            pass();
        best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count() / kPasses);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    auto world = std::make_unique<World>();
    g_world = world.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    eng::FrameLists& lists = world->engine.scene().lists();
    const double bare = bestSecondsPerPass([&] { bareLoop(world->bare); });
    const double frame = bestSecondsPerPass([&] { world->engine.frame(1.f / 60); });
    const double dispatch = bestSecondsPerPass([&] { lists.dispatch(eng::FrameLists::Frame); });
    benchmark::DoNotOptimize(world->total());

    std::printf("onFrame over %d behaviours: bare loop %.1f us, list dispatch %.1f us, whole frame %.1f us\n",
                kBehaviours, bare * 1e6, dispatch * 1e6, frame * 1e6);
    benchReport("frame dispatch vs bare virtual loop", frame / bare, "x", "<=", 1.5);
    benchReport("frame list dispatch vs bare virtual loop", dispatch / bare, "x", "<=", 1.5);
    g_world = nullptr;
    return 0;
}
