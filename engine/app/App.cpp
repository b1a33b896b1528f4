#include "engine/app/App.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/StoreSync.h"
#include "engine/ui/NoticeBanner.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>

namespace eng {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    engine_.reset(); // systems (the renderer among them) go before the window and its context
    window_.reset();
    PreferenceStore::close();
    if (sdlStarted_) SDL_Quit();
}

bool App::displayAvailable() {
#ifdef __ANDROID__
    return true;
#else
    auto set = [](const char* v) {
        const char* s = std::getenv(v);
        return s && *s;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#endif
}

bool App::init() {
#ifdef __GLIBC__
    // Blocks of a megabyte and more (pictures, meshes, sounds, the driver's buffers) get mappings of their
    // own, so freeing one hands it back at once. Left to itself glibc raises this threshold to the largest
    // block freed so far, up to 32 MB, and a level's big blocks then stay in the heap's holes for good.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Fixing that threshold also fixes when the heap's free top goes back (128 KB), and the frame's own
    // few hundred kilobytes would then go back and be faulted in again every frame: keep 4 MB of it.
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
    // Every thread allocates from the one heap. Left to itself glibc gives threads that allocate (the
    // driver's, the sound mixer's) arenas of their own, each with its own free space: 3 to 4 MB in a level,
    // for threads that allocate too seldom to contend for the lock.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (!options_.seedGiven) {
        // An unseeded run still repeats: it draws its seed here and the run's report prints it.
        try {
            std::random_device rd;
            options_.seed = (uint64_t(rd()) << 32) ^ uint64_t(rd());
        } catch (const std::exception&) { // no entropy source: the clock still differs from run to run
            options_.seed = uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
        }
    }
    Random::seed(options_.seed);
    PreferenceStore::open(options_.storePath);
    if (options_.width <= 0 || options_.height <= 0 || options_.width > 16384 || options_.height > 16384) {
        Log::warningf("Screen size {} x {} refused; using 1280 x 720", options_.width, options_.height);
        options_.width = 1280;
        options_.height = 720;
    }
    Screen::setSize(options_.width, options_.height);

    if (!options_.headless) {
        if (!displayAvailable()) {
            Log::warning("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
            options_.headless = true;
        } else {
            window_ = Window::open(options_.title, options_.width, options_.height);
            sdlStarted_ = true;
            if (!window_) {
                Log::warning("The window could not be opened: running headless");
                options_.headless = true;
            } else if (options_.maxFpsForced) {
                window_->disableVsync();
                Log::infof("Frame rate capped at {} by the command line (0: uncapped), vsync off",
                           options_.maxFps);
            }
        }
    }

    engine_ = std::make_unique<Engine>();
    // Input first: it reads the frame's events before anything else runs.
    InputSystem::install(*engine_);
    AudioSystem::Options audio;
    audio.silent = options_.headless; // headless runs never open a sound device
    engine_->addSystem(std::make_unique<AudioSystem>(audio));
    if (window_) {
        renderer_ = &engine_->addSystem(std::make_unique<Renderer>(*window_));
        // The screenshot is read after the run, when the window's own picture is no longer there.
        if (!options_.screenshotPath.empty()) renderer_->setDrawToWindow(false);
    } else if (!options_.screenshotPath.empty())
        renderer_ = &engine_->addSystem(Renderer::offscreen()); // headless screenshots draw offscreen
    else
        renderer_ = &engine_->addSystem(std::make_unique<Renderer>()); // headless: nothing to draw
    // Edges smoothed as the graphics setting asks: multisampled (capped to what the GPU has) or filtered.
    renderer_->setMsaaSamples(RenderSettings::quality().msaaSamples);
    renderer_->setEdgeSmoothing(RenderSettings::quality().edgeSmoothing);
    renderer_->setRenderScale(RenderSettings::quality().renderScale);
    renderer_->setPassTiming(options_.passTimes);
    engine_->addSystem(std::make_unique<StoreSync>());
    engine_->addSystem(std::make_unique<NoticeBanner>());
    return true;
}

int App::run() {
    if (!engine_) return 1;
    if (options_.headless)
        runHeadless();
    else
        runWindowed();
    PreferenceStore::flush(500); // the last retry, so the run's report says what reached the disk
    if (options_.stats) std::printf("%s\n", frameStats_.line(FrameStats::peakRssMb()).c_str());
    if (options_.passTimes && renderer_)
        for (const std::string& line : renderer_->passTimes().lines())
            std::printf("%s\n", line.c_str());
    if (!options_.screenshotPath.empty() && !writeScreenshot()) return 1;
    return 0;
}

bool App::writeScreenshot() {
    if (!renderer_ || !renderer_->saveScreenshot(options_.screenshotPath)) {
        Log::errorf("Screenshot '{}' was asked for but could not be written", options_.screenshotPath);
        return false;
    }
    return true;
}

bool App::moreFrames() const {
    if (options_.frames >= 0 && framesRun_ >= options_.frames) return false;
    return !replay_ || framesRun_ < replay_->frames();
}

// The length the next frame runs with: the recorded one in a replay, else the measured one; a recording keeps
// it.
float App::frameSeconds(float measured) {
    const long next = engine_->time().frameCount + 1;
    const float dt = replay_ ? replay_->frameSeconds(next) : measured;
    if (recorder_) recorder_->frameLength(next, dt);
    return dt;
}

void App::runHeadless() {
    const bool shooting = !options_.screenshotPath.empty();
    while (!engine_->quitRequested() && moreFrames()) {
        // Only the frame the screenshot shows needs the GPU; the simulation doesn't depend on drawing.
        if (renderer_)
            renderer_->setDrawing(shooting && (options_.frames < 0 || framesRun_ == options_.frames - 1));
        const Uint64 start = SDL_GetPerformanceCounter();
        engine_->frame(frameSeconds(options_.headlessFrameSeconds));
        recordFrame(double(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    double(SDL_GetPerformanceFrequency()));
        ++framesRun_;
    }
    // A run that ended early (the game quit) still owes its screenshot: draw one more frame of where it
    // stopped.
    if (shooting && renderer_ && engine_->quitRequested() &&
        (options_.frames < 0 || framesRun_ < options_.frames)) {
        renderer_->setDrawing(true);
        engine_->frame(frameSeconds(options_.headlessFrameSeconds));
        ++framesRun_;
    }
}

void App::handleEvent(const SDL_Event& e) {
    if (window_) window_->handleEvent(e);
    switch (e.type) {
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
        if (renderer_) renderer_->contextLost();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        if (renderer_ && window_ && window_->makeCurrent()) renderer_->contextRestored();
        break;
    default:
        break;
    }
    InputSystem::handleEvent(e);
}

void App::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handleEvent(e);
    if (window_ && window_->closeRequested()) engine_->requestQuit();
}

void App::recordFrame(double frameMs) {
    Renderer::Stats none;
    const Renderer::Stats& s = renderer_ ? renderer_->stats() : none;
    frameStats_.addFrame(frameMs, s.drawCalls, s.triangles, s.cameras);
}

void App::runWindowed() {
    const double freq = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!engine_->quitRequested() && moreFrames()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        pumpEvents();
        if (engine_->quitRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double wall =
            double(now - last) / freq; // what the player waited, a replay's recorded length or not
        const float dt = frameSeconds(float(wall));
        last = now;
        if (framesRun_ > 0) recordFrame(wall * 1000.0); // the time since the last frame began
        engine_->frame(dt);                             // the renderer shows the frame at its end
        ++framesRun_;
        // The game's own frame-rate request caps the loop; without vsync the app's cap keeps it from
        // spinning.
        const int target = Time::targetFrameRate();
        const int cap = frameCap(options_, target, window_->vsync() == Window::Vsync::Off);
        const bool paced = replay_ && !options_.maxFpsForced; // a measured replay runs flat out
        if (cap > 0 || paced) {
            // A replay shows each frame for about as long as it lasted when it was recorded.
            const double budget = std::max(cap > 0 ? 1.0 / double(cap) : 0.0, paced ? double(dt) : 0.0);
            double spent = double(SDL_GetPerformanceCounter() - start) / freq;
            if (spent + 0.002 < budget) SDL_Delay(Uint32((budget - spent - 0.001) * 1000.0));
            while (double(SDL_GetPerformanceCounter() - start) / freq < budget) {
            }
        }
    }
}

int App::frameCap(const AppOptions& options, int gameTarget, bool vsyncOff) {
    if (options.maxFpsForced) return options.maxFps; // a measured run: only the command line's cap counts
    if (gameTarget > 0) return gameTarget;
    return vsyncOff ? options.maxFps : 0;
}

} // namespace eng
