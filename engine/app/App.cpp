#include "engine/app/App.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/PreferenceStore.h"

namespace eng {

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    engine_.reset();
    PreferenceStore::close();
}

bool App::init() {
    if (options_.seedGiven) Random::seed(options_.seed);
    PreferenceStore::open(options_.storePath);
    engine_ = std::make_unique<Engine>();
    return true;
}

int App::run() {
    if (!engine_) return 1;
    if (options_.headless)
        runHeadless();
    else
        runWindowed();
    return 0;
}

void App::runHeadless() {
    while (!engine_->quitRequested() && (options_.frames < 0 || framesRun_ < options_.frames)) {
        engine_->frame(options_.headlessFrameSeconds);
        ++framesRun_;
    }
}

void App::runWindowed() {
    // Until the window exists, a windowed run behaves like a headless one.
    runHeadless();
}

} // namespace eng
