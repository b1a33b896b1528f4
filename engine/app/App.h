#pragma once
#include "engine/app/AppOptions.h"
#include "engine/render/FrameStats.h"

#include <functional>
#include <memory>

union SDL_Event;

namespace eng {

class Engine;
class InputRecorder;
class InputReplay;
class PreferenceStore;
class Renderer;
class Window;

/// Owns the engine and its platform services and runs the main loop, windowed or headless.
/// Windowed runs take real frame times and read SDL events in one place; headless runs advance a fixed
/// frame length so every run is repeatable. With no display a windowed run falls back to headless.
class App {
  public:
    explicit App(AppOptions options);
    ~App();

    /// Opens the store and the platform services and creates the engine. False when something fatal failed.
    [[nodiscard]] bool init();
    /// Runs frames until quit, window close, or the frame limit. Returns the process exit code.
    int run();

    Engine& engine() { return *engine_; }
    const AppOptions& options() const { return options_; }
    long framesRun() const { return framesRun_; }
    /// Headless, asked for or fallen back to.
    bool headless() const { return options_.headless; }
    /// The renderer added in init, or null before.
    Renderer* renderer() const { return renderer_; }
    Window* window() const { return window_.get(); }
    /// Every frame's time and draw counts so far (kept always; printed with --stats).
    const FrameStats& frameStats() const { return frameStats_; }

    /// True when a display is there to open a window on (or SDL is told which video driver to use).
    static bool displayAvailable();
    /// Frames a second a windowed run holds to (0: none): the command line's forced cap, else the game's
    /// request, else the app's cap when there is no vsync to wait on.
    static int frameCap(const AppOptions& options, int gameTarget, bool vsyncOff);

    /// The seed of the run's random source: the one asked for, or one picked at random in init.
    uint64_t seed() const { return options_.seed; }
    /// Tells `recorder` each frame's real length (it hears the input itself). Before run; null stops.
    void record(InputRecorder* recorder) { recorder_ = recorder; }
    /// Runs the replay's frames with its frame lengths (its input reaches the engine itself). Before run.
    void replay(InputReplay* replay) { replay_ = replay; }

  private:
    bool moreFrames() const;
    float frameSeconds(float measured);
    void runHeadless();
    void runWindowed();
    void pumpEvents();
    void handleEvent(const SDL_Event& e);
    bool writeScreenshot();
    void recordFrame(double frameMs);

    AppOptions options_;
    std::unique_ptr<Window> window_; // declared before the engine so it outlives the renderer
    std::unique_ptr<Engine> engine_;
    Renderer* renderer_ = nullptr;
    long framesRun_ = 0;
    FrameStats frameStats_;
    InputRecorder* recorder_ = nullptr;
    InputReplay* replay_ = nullptr;
    bool sdlStarted_ = false;
};

} // namespace eng
