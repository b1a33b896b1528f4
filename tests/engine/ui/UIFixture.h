#pragma once
// A running engine with input, a 1280 x 720 screen, a silent log and helpers to point at UI elements.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

class UIFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    UIFixture() {
        eng::Log::setEcho(false);
        eng::Log::clear();
        eng::Screen::setSize(1280, 720);
        eng::Screen::setDpi(96.f);
        eng::InputBindings::restoreDefaults();
        eng::InputSystem::install();
        eng::Draw2D::clear();
    }
    ~UIFixture() override {
        eng::Screen::setSize(1280, 720);
        eng::Draw2D::clear();
    }

    void step(int n = 1) { engine.runFrames(n, kDt); }
    eng::UISystem& ui() { return scene.system<eng::UISystem>(); }

    static eng::Vec2 centre(const eng::Component& c) {
        eng::Rect r = eng::RectTransform::placementOf(c.object()).rect;
        return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    /// A finger down now and up the frame after next.
    void tap(const eng::Vec2& at, int finger = 0) {
        eng::ScriptedInput::touchDown(finger, at);
        step();
        eng::ScriptedInput::touchLift(finger);
        step();
    }

    eng::Engine engine;
    eng::Scene& scene = engine.resetScene();
};
