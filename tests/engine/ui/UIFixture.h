#pragma once
// A running engine with input, a 1280 x 720 screen, a silent log and helpers to point at UI elements.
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
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

class UIFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    UIFixture() : HeadlessFixture(kDt) {
        useScreen(1280, 720);
        eng::Screen::setDpi(96.f);
        useInput();
        eng::Draw2D::clear();
    }
    ~UIFixture() override { eng::Draw2D::clear(); }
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

    eng::Scene& scene = engine.scene();
};
