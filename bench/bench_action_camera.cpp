// The action camera's cost: whole frames of ordinary shots filmed by the action camera in a 1280 x 720
// window on this machine's renderer, against frames of the same view (the same camera poses, replayed)
// outside it. The hunting bot plays level 7 with the kill-cam choice "every hit"; a second load of the level,
// the bot only closing the briefing, replays the recorded poses with a plain camera.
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
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/frontend/GraphicsLevels.h"
#include "game/level/GameManager.h"
#include "game/level/TextTyper.h"
#include "game/rifle/Ovik_ActionCamera.h"

#include <SDL.h>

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
constexpr int kLevel = 7;
constexpr size_t kWantedFrames = 240;

struct Pose {
    Vec3 position;
    Quat rotation;
    float fov;
};

using Figures = bench::FrameFigures;
Figures figures(std::vector<double> ms) { return bench::frameFigures(std::move(ms)); }

bench::DrawTally g_tally; // what the timed frames drew
double timedFrame(Engine& e) { return g_tally.timedFrame(e, kFrame); }

Ovik_ActionCamera* actionCamera() { return Engine::get().scene().findObjectOfType<Ovik_ActionCamera>(true); }

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    Log::setEcho(false);
    PreferenceStore::open(":memory:");
    PreferenceStore::setString("KillCam", "every hit");
    Screen::setSize(kWidth, kHeight);
    Random::seed(1);
    game::registerContent();

    const char* figure = "action-camera frame time vs the same view outside it (mean)";
    std::unique_ptr<Window> window = Window::open("bench", kWidth, kHeight);
    if (!window) {
        std::printf("no window could be opened; nothing measured\n");
        benchReport(figure, NAN, "x", "<=", 1.1);
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    auto engine = std::make_unique<Engine>();
    InputSystem::install(*engine);
    AudioSystem::Options audio;
    audio.silent = true;
    engine->addSystem(std::make_unique<AudioSystem>(audio));
    Renderer& renderer = engine->addSystem(std::make_unique<Renderer>(*window));
    game::graphics::apply(game::graphics::kMid); // the game's own default look

    // ---- Shots filmed by the action camera ----
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    PreferenceStore::setInt("StartDeerlevel", kLevel);
    PreferenceStore::setInt("TutorialLevel", 1);
    if (!engine->loadSceneNow(game::kGameplaySceneIndex)) return 1;
    engine->runFrames(30, kFrame); // first draws upload the level
    std::vector<double> filmed;
    std::vector<Pose> poses;
    uint32_t mask = 0xFFFFFFFFu;
    float nearPlane = 0.1f, farPlane = 900.f;
    for (int f = 0; f < 60 * 300 && poses.size() < kWantedFrames && !engine->quitRequested(); ++f) {
        Ovik_ActionCamera* a = actionCamera();
        const bool filming = a && a->cameraTemp && a->MainCamera && a->MainCamera->isActiveAndEnabled();
        renderer.setDrawing(filming); // the hunt between shots only needs the simulation
        const bench::DrawTally before = g_tally;
        const double ms = timedFrame(*engine);
        if (!filming) {
            g_tally = before;
            continue;
        }
        Camera* c = a->MainCamera.get();
        filmed.push_back(ms);
        poses.push_back({c->transform().position(), c->transform().rotation(), c->fieldOfView()});
        mask = c->cullingMask;
        nearPlane = c->nearClipPlane();
        farPlane = c->farClipPlane();
    }
    if (poses.size() < 30) {
        std::printf("only %zu filmed frames; nothing measured\n", poses.size());
        benchReport(figure, NAN, "x", "<=", 1.1);
        return 1;
    }

    const double n = double(poses.size());
    std::printf("filmed draws per frame: %.0f calls, %.0f triangles, %.2f ms submitting\n", g_tally.draws / n,
                g_tally.triangles / n, g_tally.submitMs / n);
    g_tally = {};

    // ---- The same view outside it ----
    // The same level hunted again with the action camera left out ("last kill"), so the simulation carries a
    // similar load of shots and hits, drawn from a plain camera standing where the action camera stood.
    ScriptedInput::clear();
    Statics::resetAll();
    Physics::resetSettings();
    Random::seed(1);
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    PreferenceStore::setString("KillCam", "last kill");
    if (!engine->loadSceneNow(game::kGameplaySceneIndex)) return 1;
    renderer.setDrawing(false);
    for (int f = 0; f < 60 * 30 && !TextTyper::chkTrue; ++f)
        engine->frame(kFrame);
    engine->runFrames(30, kFrame);
    Object& replay = engine->scene().createObject("ReplayCamera");
    auto& view = replay.addComponent<Camera>();
    view.depth = 5.f;
    view.setClipPlanes(nearPlane, farPlane);
    view.cullingMask = mask;
    renderer.setDrawing(true);
    std::vector<double> outside;
    for (size_t i = 0; i < poses.size() && GameManager::deers > 1 && !engine->quitRequested(); ++i) {
        for (Camera* c : Camera::allCameras())
            if (c != &view) c->setEnabled(false);
        replay.transform().setPositionAndRotation(poses[i].position, poses[i].rotation);
        view.setFieldOfView(poses[i].fov);
        outside.push_back(timedFrame(*engine));
    }
    std::printf("same view draws per frame: %.0f calls, %.0f triangles, %.2f ms submitting\n",
                g_tally.draws / n, g_tally.triangles / n, g_tally.submitMs / n);
    const Figures a = figures(filmed), b = figures(outside);
    std::printf("action camera: %zu frames, mean %.2f ms, p95 %.2f ms\n", filmed.size(), a.mean, a.p95);
    std::printf("same view outside it: %zu frames, mean %.2f ms, p95 %.2f ms\n", outside.size(), b.mean,
                b.p95);
    benchReport(figure, b.mean > 0 ? a.mean / b.mean : NAN, "x", "<=", 1.1);
    benchReport("action-camera frame time vs the same view outside it (p95)", b.p95 > 0 ? a.p95 / b.p95 : NAN,
                "x", "<=", 1.1);
    HuntingBot::mode = HuntingBot::Mode::Off;
    engine.reset();
    window.reset();
    PreferenceStore::close();
    return 0;
}
