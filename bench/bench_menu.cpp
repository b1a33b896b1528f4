// The menu: cold start to the first drawn menu frame (headless, offscreen GL), the menu scene's build with
// its level pictures (first build and later ones), and the CPU cost of a still menu frame.
#include "BenchReport.h"
#include "engine/app/App.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/HeightField.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/Content.h"
#include "game/content/LevelThumbnails.h"
#include "game/content/PropMeshes.h"
#include "game/content/Sounds.h"
#include "game/content/World.h"
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

double ms(clock_type::time_point a, clock_type::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

eng::Engine* gEngine = nullptr;

void BM_MenuFrame(benchmark::State& state) {
    for (auto _ : state)
        gEngine->frame(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuBuild(benchmark::State& state) {
    for (auto _ : state)
        gEngine->loadSceneNow(game::kMenuSceneIndex);
}
BENCHMARK(BM_MenuBuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    eng::Log::setEcho(false);
    // Cold: nothing of the game is built yet. The app starts as `longshot --headless` does, with an offscreen
    // renderer so the frame is really drawn, shows the start-up scene, and opens the menu as a key press
    // does.
    const auto t0 = clock_type::now();
    eng::AppOptions opt;
    opt.headless = true;
    opt.storePath = ":memory:";
    opt.screenshotPath = "unused.png"; // asks for an offscreen renderer; no screenshot is written here
    game::registerContent();
    eng::App app(opt);
    if (!app.init()) return 1;
    eng::Engine& engine = app.engine();
    engine.loadSceneNow(game::kStartupSceneIndex);
    engine.frame(kFrame);
    const auto tMenu = clock_type::now();
    engine.loadSceneNow(game::kMenuSceneIndex);
    const auto tBuilt = clock_type::now();
    engine.frame(kFrame);
    const auto t1 = clock_type::now();
    eng::Renderer* renderer = eng::Renderer::find();
    const bool drew = renderer && renderer->hasContext() && !renderer->readPixels().empty();
    const double cold = ms(t0, t1), firstBuild = ms(tMenu, tBuilt);

    // What the first build would cost had the splash not prepared anything: the pictures and the sounds
    // made afresh, on top of a build.
    const auto p0 = clock_type::now();
    auto pictures = game::thumbnails::drawAll();
    const auto p1 = clock_type::now();
    eng::SoundBank sounds(1, game::Sounds::jobs(), game::Sounds::aliases());
    const auto p2 = clock_type::now();
    // The backdrop's meshes (the start-up scene builds them for its own backdrop).
    eng::Mesh groundMesh = game::world::ground().toMesh();
    benchmark::DoNotOptimize(groundMesh);
    for (int v = 0; v < 3; ++v) {
        benchmark::DoNotOptimize(game::props::pineTree(v));
        benchmark::DoNotOptimize(game::props::broadleafTree(v));
        benchmark::DoNotOptimize(game::props::rock(v));
    }
    const auto p3 = clock_type::now();
    const double pictureMs = ms(p0, p1), soundMs = ms(p1, p2), meshMs = ms(p2, p3);

    std::vector<double> builds;
    for (int i = 0; i < 30; ++i) {
        const auto a = clock_type::now();
        engine.loadSceneNow(game::kMenuSceneIndex);
        builds.push_back(ms(a, clock_type::now()));
    }
    // A still menu frame's CPU work, with the renderer not drawing (as in every headless frame nobody looks
    // at).
    if (renderer) renderer->setDrawing(false);
    engine.runFrames(30, kFrame);
    std::vector<double> frames;
    for (int i = 0; i < 2000; ++i) {
        const auto a = clock_type::now();
        engine.frame(kFrame);
        frames.push_back(ms(a, clock_type::now()));
    }

    // The rifle panel: a rifle model on show to its camera, the shop's frame share (price tags, camera pose);
    // then the customisation shop dressing the chosen rifle every frame.
    auto frameMedian = [&engine] {
        engine.runFrames(30, kFrame);
        std::vector<double> v;
        for (int i = 0; i < 2000; ++i) {
            const auto a = clock_type::now();
            engine.frame(kFrame);
            v.push_back(ms(a, clock_type::now()));
        }
        return median(v);
    };
    double rifleFrame = -1, shopFrame = -1;
    if (MenuManager* m = MenuManager::Instance) {
        m->Play();
        rifleFrame = frameMedian();
        m->CustomiseWeapon(1);
        m->scopeupdate();
        shopFrame = frameMedian();
    }

    gEngine = &engine;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    benchReport(std::string("cold start to the first drawn menu frame") + (drew ? "" : " (not drawn: no GL)"),
                cold / 1000.0, "s", "<=", 0.25);
    benchReport("menu scene build, first (prepared during the splash)", firstBuild, "ms", "<=", 30);
    benchReport("menu scene build, again", median(builds), "ms", "<=", 30);
    benchReport("menu scene build, nothing prepared (build + pictures + sounds + meshes)",
                firstBuild + pictureMs + soundMs + meshMs, "ms", "<=", 30);
    std::printf("  of which level pictures %.2f ms, sounds %.2f ms, backdrop meshes %.2f ms (%zu pictures)\n",
                pictureMs, soundMs, meshMs, pictures.size());
    benchReport("still menu frame, CPU", median(frames), "ms", "<=", 0.05);
    benchReport("rifle panel frame with a rifle model on show, CPU", rifleFrame, "ms", "<=", 0.05);
    benchReport("customisation shop frame (camera moving, fit re-applied), CPU", shopFrame, "ms", "<=", 0.05);
    return 0;
}
