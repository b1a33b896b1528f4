#pragma once
#include "engine/app/AppOptions.h"

#include <functional>
#include <memory>

namespace eng {

class Engine;
class PreferenceStore;

/// Owns the engine and its platform services and runs the main loop, windowed or headless.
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

private:
    void runHeadless();
    void runWindowed();

    AppOptions options_;
    std::unique_ptr<Engine> engine_;
    long framesRun_ = 0;
};

} // namespace eng
