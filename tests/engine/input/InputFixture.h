#pragma once
// A running engine with the input system installed, default bindings and a silent log.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>

class InputFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    InputFixture() {
        eng::Log::setEcho(false);
        eng::Log::clear();
        eng::InputBindings::restoreDefaults();
        eng::InputSystem::install();
    }
    ~InputFixture() override { eng::InputBindings::restoreDefaults(); }

    void step(int n = 1) { engine.runFrames(n, kDt); }
    long frame() { return engine.time().frameCount; }

    eng::Engine engine;
    eng::Scene& scene = engine.resetScene();
};
