#pragma once
// The headless engine the engine and game fixtures start from: a quiet, empty log, process statics at their
// start values, an engine (with an empty scene unless asked otherwise) and a fixed frame time. The use*()
// calls add the common extras; each is undone when the test ends, latest first, then the statics are reset
// again, all before the engine goes.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Only the helpers a fixture calls pull their subsystem into its test binary.
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/store/PreferenceStore.h"

class HeadlessFixture : public ::testing::Test {
  protected:
    /// Which scene the engine runs when the fixture starts.
    enum class StartScene {
        Empty,  ///< a fresh empty scene, named "Test"
        Engine, ///< the engine's own start-up scene (a test that loads or builds scenes itself)
    };

    explicit HeadlessFixture(float frameSeconds = 1.f / 60.f, StartScene start = StartScene::Empty)
        : frameSeconds_(frameSeconds) {
        if (start == StartScene::Empty) engine.resetScene();
        eng::Log::setEcho(false);
        eng::Log::clear();
        eng::Statics::resetAll();
    }
    ~HeadlessFixture() override {
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
            (*it)();
        eng::Statics::resetAll();
    }

    /// `frames` frames of the fixture's frame time.
    void step(int frames = 1) { engine.runFrames(frames, frameSeconds_); }

    /// Runs `undo` when the test ends.
    void atEnd(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

    /// Default physics settings, put back again afterwards.
    void usePhysicsDefaults() {
        eng::Physics::resetSettings();
        atEnd([] { eng::Physics::resetSettings(); });
    }
    /// Default bindings and the input system, with nothing scripted; afterwards the script is cleared and the
    /// bindings restored.
    void useInput() {
        eng::ScriptedInput::clear();
        eng::InputBindings::restoreDefaults();
        eng::InputSystem::install();
        atEnd([] {
            eng::ScriptedInput::clear();
            eng::InputBindings::restoreDefaults();
        });
    }
    /// An in-memory preference store, closed afterwards.
    void useMemoryStore() {
        eng::PreferenceStore::open(":memory:");
        atEnd([] { eng::PreferenceStore::close(); });
    }
    /// A screen of this size; the default 1280 x 720 afterwards.
    void useScreen(int width, int height) {
        eng::Screen::setSize(width, height);
        atEnd([] { eng::Screen::setSize(1280, 720); });
    }

    eng::Engine engine;

  private:
    float frameSeconds_;
    std::vector<std::function<void()>> undo_;
};
