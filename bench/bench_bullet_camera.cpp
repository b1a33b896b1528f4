// The bullet camera's cost: whole frames of the last kill's cinematic in a 1280 x 720 window on this
// machine's renderer, against frames of the same view (the same camera poses, replayed) outside the
// cinematic. The hunting bot plays level 5 to its last shot, twice from the same start (each frame keeps the
// faster of its two times); another load of the level, the bot only closing the briefing, replays the
// recorded poses with a plain camera, twice as well.
#include "BenchFrames.h"
#include "BenchReport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/content/SlowBullet.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/TextTyper.h"
#include "game/rifle/Gun.h"
#include "game/rifle/SmoothFollow.h"
#include "game/rifle/bulletRotation.h"
#include "game/rifle/camerSlowMo.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWidth = 1280, kHeight = 720;

// One frame of the cinematic: where its camera stood, and the screen's overlays around it.
struct Pose {
    Vec3 position;
    Quat rotation;
    bool scope;     // the rifle's scope overlay
    float hudAlpha; // the in-play HUD's group
    bool touch;     // the on-screen controls
};

Gun* levelRifle() {
    GameManager* gm = GameManager::Instance;
    Object* rig = gm ? gm->finalSniper.get() : nullptr;
    Transform* head = rig ? rig->transform().child(2) : nullptr;
    Transform* rifle = head ? head->child(2) : nullptr;
    return rifle ? rifle->object().getComponent<Gun>() : nullptr;
}

Object* touchRig() {
    for (auto& o : Engine::get().scene().objects())
        if (o->name() == camerSlowMo::kTouchRigName) return o.get();
    return nullptr;
}

// The overlays as they were, so both sides draw the same screen.
Pose overlays(Pose p) {
    Gun* gun = levelRifle();
    p.scope = gun && gun->Scopecanvas && gun->Scopecanvas->activeInHierarchy();
    p.hudAlpha = gun && gun->gameplayGUI ? gun->gameplayGUI->alpha() : 1.f;
    Object* touch = touchRig();
    p.touch = touch && touch->activeInHierarchy();
    return p;
}

void applyOverlays(const Pose& p) {
    if (Gun* gun = levelRifle()) {
        if (Object* scope = gun->Scopecanvas.get()) scope->setActive(p.scope);
        if (auto* hud = gun->gameplayGUI.get()) hud->setAlpha(p.hudAlpha);
    }
    if (Object* touch = touchRig()) touch->setActive(p.touch);
}

using Figures = bench::FrameFigures;
Figures figures(std::vector<double> ms) { return bench::frameFigures(std::move(ms)); }

bench::DrawTally g_tally; // what the timed frames drew
double timedFrame(Engine& e) { return g_tally.timedFrame(e, kFrame); }

camerSlowMo* bulletCamera() {
    bulletRotation* b = bulletRotation::insctance.get();
    Object* cam = b ? b->MycameraPos.get() : (camerSlowMo::cam ? camerSlowMo::cam.get() : nullptr);
    return cam ? cam->getComponent<camerSlowMo>() : nullptr;
}

// Globals for the micro benchmarks, which run in the won level's scene.
SmoothFollow* g_follow = nullptr;
camerSlowMo* g_slowMo = nullptr;

void BM_FollowCameraLateFrame(benchmark::State& state) {
    for (auto _ : state)
        g_follow->onLateFrame();
}
void BM_BulletCameraFrame(benchmark::State& state) {
    for (auto _ : state)
        g_slowMo->onFrame();
}

} // namespace

BENCHMARK(BM_FollowCameraLateFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletCameraFrame)->Unit(benchmark::kMicrosecond);

// One filming of the last kill's cinematic: the hunting bot plays level 5 to its last shot, undrawn, and
// every frame of the cinematic is then drawn and timed.
struct Filmed {
    bool shot = false; // the bot fired the last shot
    std::vector<double> ms;
    std::vector<Pose> poses;
    float fov = 40.f, nearPlane = 0.03f, farPlane = 800.f;
    uint32_t mask = 0xFFFFFFFFu;
    int drawnCameras = 0;
};

Filmed filmCinematic(Engine& engine, Renderer& renderer) {
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    PreferenceStore::setInt("StartDeerlevel", 5);
    Filmed film;
    if (!engine.loadSceneNow(game::kGameplaySceneIndex)) return film;
    engine.runFrames(30, kFrame); // first draws upload the level: not the cinematic's cost
    renderer.setDrawing(false);   // the hunt up to the last shot only needs the simulation
    for (int f = 0; f < 60 * 300 && !bulletRotation::insctance; ++f)
        engine.frame(kFrame);
    film.shot = bulletRotation::insctance != nullptr;
    if (!film.shot) return film;
    renderer.setDrawing(true);
    bool stopped = false;
    for (int f = 0; f < 2000; ++f) {
        const double ms = timedFrame(engine);
        camerSlowMo* slowMo = bulletCamera();
        Camera* cam = slowMo ? slowMo->getComponentInChildren<Camera>() : nullptr;
        if (!slowMo || !slowMo->filming() || !cam) break;
        film.ms.push_back(ms);
        film.poses.push_back(
            overlays({cam->transform().position(), cam->transform().rotation(), false, 1.f, false}));
        film.fov = cam->fieldOfView();
        film.nearPlane = cam->nearClipPlane();
        film.farPlane = cam->farClipPlane();
        film.mask = cam->cullingMask;
        film.drawnCameras = std::max(film.drawnCameras, renderer.stats().cameras);
        stopped |= Gun::EndSlowMobullet;
        // Until time is back to normal after the clip's end.
        if (stopped && Time::timeScale() >= 1.f) break;
    }
    return film;
}

int main(int argc, char** argv) {
    // A window on the offscreen video driver: the real SDL window and context path, llvmpipe underneath.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    Log::setEcho(false);
    PreferenceStore::open(":memory:");
    Screen::setSize(kWidth, kHeight);
    Random::seed(1);
    game::registerContent();

    std::unique_ptr<Window> window = Window::open("bench", kWidth, kHeight);
    if (!window) {
        std::printf("no window could be opened; nothing measured\n");
        benchReport("cinematic frame time vs the same view outside it (mean)", NAN, "x", "<=", 1.1);
        return 1;
    }
    SDL_GL_SetSwapInterval(0); // measure drawing, not the display's pace
    auto engine = std::make_unique<Engine>();
    InputSystem::install(*engine);
    AudioSystem::Options audio;
    audio.silent = true;
    engine->addSystem(std::make_unique<AudioSystem>(audio));
    Renderer& renderer = engine->addSystem(std::make_unique<Renderer>(*window));
    game::graphics::apply(game::graphics::kMid); // the game's own default look

    // ---- The cinematic ----
    // Filmed twice from the same start, keeping each frame's faster time, like the same view outside it
    // below: a busy moment on either side flatters neither.
    const Filmed film = filmCinematic(*engine, renderer);
    if (!film.shot) {
        std::printf("the bot never fired the last shot; nothing measured\n");
        benchReport("cinematic frame time vs the same view outside it (mean)", NAN, "x", "<=", 1.1);
        return 1;
    }
    std::vector<double> cinematic = film.ms;
    const bool won = GUIManager::Instance && GameManager::deers <= 0;
    // The micro figures, in the won level's scene (its body, its few thousand objects).
    renderer.setDrawing(false);
    for (int f = 0; f < 200 && !(GUIManager::Instance && GUIManager::Instance->isLevelCompleted); ++f)
        engine->frame(kFrame);
    if (camerSlowMo* slowMo = bulletCamera()) {
        g_slowMo = slowMo;
        g_follow = slowMo->getComponentInChildren<SmoothFollow>(true);
    }
    if (g_follow && g_slowMo) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    g_follow = nullptr;
    g_slowMo = nullptr;

    // The second filming, from the same start; the frames both filmings drew are the ones compared.
    ScriptedInput::clear();
    Statics::resetAll();
    Physics::resetSettings();
    Random::seed(1);
    const Filmed again = filmCinematic(*engine, renderer);
    const size_t filmedTwice = std::min(film.ms.size(), again.ms.size());
    std::printf("cinematic filmed twice: %zu and %zu frames\n", film.ms.size(), again.ms.size());
    cinematic.resize(filmedTwice);
    for (size_t i = 0; i < filmedTwice; ++i)
        cinematic[i] = std::min(film.ms[i], again.ms[i]);
    const double filmedFrames = double(std::max<size_t>(1, film.ms.size() + again.ms.size()));

    // ---- The same view outside the cinematic ----
    ScriptedInput::clear();
    Statics::resetAll();
    Physics::resetSettings();
    HuntingBot::mode = HuntingBot::Mode::Idle;
    PreferenceStore::setInt("StartDeerlevel", 5);
    if (!engine->loadSceneNow(game::kGameplaySceneIndex)) return 1;
    for (int f = 0; f < 60 * 30 && !TextTyper::chkTrue; ++f)
        engine->frame(kFrame);
    engine->runFrames(30, kFrame);
    for (Camera* c : Camera::allCameras())
        c->setEnabled(false);
    Object& replay = engine->scene().createObject("ReplayCamera");
    auto& view = replay.addComponent<Camera>();
    view.depth = game::slowbullet::kCameraDepth;
    view.setFieldOfView(film.fov);
    view.setClipPlanes(film.nearPlane, film.farPlane);
    view.cullingMask = film.mask;
    renderer.setDrawing(true);
    const double frames = double(std::max<size_t>(1, cinematic.size()));
    std::printf("cinematic draws per frame: %.0f calls, %.0f triangles, %.2f ms submitting\n",
                g_tally.draws / filmedFrames, g_tally.triangles / filmedFrames,
                g_tally.submitMs / filmedFrames);
    g_tally = {};
    // Twice, keeping each frame's faster time, as the cinematic was filmed.
    std::vector<double> outside(cinematic.size(), 1e9);
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < cinematic.size(); ++i) {
            replay.transform().setPositionAndRotation(film.poses[i].position, film.poses[i].rotation);
            applyOverlays(film.poses[i]);
            outside[i] = std::min(outside[i], timedFrame(*engine));
        }
    std::printf("same view draws per frame: %.0f calls, %.0f triangles, %.2f ms submitting\n",
                g_tally.draws / frames / 2, g_tally.triangles / frames / 2, g_tally.submitMs / frames / 2);

    const Figures a = figures(cinematic), b = figures(outside);
    std::printf(
        "cinematic: %zu frames, mean %.2f ms, p95 %.2f ms, worst %.2f ms, cameras drawn %d, level %s\n",
        cinematic.size(), a.mean, a.p95, a.worst, film.drawnCameras, won ? "won" : "not won");
    std::printf("same view outside it: %zu frames, mean %.2f ms, p95 %.2f ms, worst %.2f ms\n",
                outside.size(), b.mean, b.p95, b.worst);
    const bool measured = cinematic.size() > 30 && b.mean > 0 && won && again.shot;
    benchReport("cinematic frame time vs the same view outside it (mean)", measured ? a.mean / b.mean : NAN,
                "x", "<=", 1.1);
    benchReport("cinematic frame time vs the same view outside it (p95)", measured ? a.p95 / b.p95 : NAN, "x",
                "<=", 1.1);
    HuntingBot::mode = HuntingBot::Mode::Off;
    engine.reset();
    window.reset();
    PreferenceStore::close();
    return 0;
}
