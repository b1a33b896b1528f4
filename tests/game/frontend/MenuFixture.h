/*
 * Tests drive the real menu through a shared path: the fixture sets up an in-memory store, the
 * game's content and scripted input, and a test then opens the menu scene and taps objects by
 * name. Lookup sees only active objects, so a tap reaches what the current panel shows. Stored
 * keys that start-up reads have to be set before the menu is opened.
 */
#pragma once
// The real menu scene in a headless engine, with taps through the UI event system.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/AdService.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Content.h"
#include "game/frontend/MenuManager.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>

class MenuFixture : public HeadlessFixture {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    MenuFixture() : HeadlessFixture(kFrame, StartScene::Engine) {}
    void SetUp() override {
        useMemoryStore();
        game::registerContent();
        useInput();
        atEnd([] { eng::AdService::install(nullptr); });
    }
    MenuManager& openMenu() {
        EXPECT_TRUE(engine.loadSceneNow(game::kMenuSceneIndex));
        // Two frames let the freshly loaded scene start before a test reads it.
        engine.runFrames(2, kFrame);
        MenuManager* m = MenuManager::Instance;
        EXPECT_NE(m, nullptr);
        return *m;
    }
    /// A finger down on the middle of the object and up again, one frame each.
    void tap(const eng::Object& o) {
        // A failed assertion here leaves only this helper; the test that called it goes on.
        auto* rt = o.getComponent<eng::RectTransform>();
        ASSERT_NE(rt, nullptr) << o.name();
        eng::Rect r = rt->screenRect();
        eng::ScriptedInput::touchDown(4, eng::Vec2(r.x + r.w / 2, r.y + r.h / 2));
        engine.frame(kFrame);
        eng::ScriptedInput::touchLift(4);
        engine.frame(kFrame);
    }
    eng::Object* named(const std::string& name) {
        // Inactive matches are skipped, so a name that several pages use gives the one now
        // showing.
        for (auto& o : engine.scene().objects())
            if (o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    static bool shown(const eng::Ref<eng::Object>& o) { return o && o->activeInHierarchy(); }
    int interactableLevels(const MenuManager& m) const {
        int n = 0;
        for (auto& b : m.levelsbut)
            n += b && b->interactable ? 1 : 0;
        return n;
    }
};
