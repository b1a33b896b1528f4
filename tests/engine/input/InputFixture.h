#pragma once
// A running engine with the input system installed, default bindings and a silent log.
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

class InputFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    InputFixture() : HeadlessFixture(kDt) { useInput(); }

    long frame() { return engine.time().frameCount; }

    eng::Scene& scene = engine.scene();
};
