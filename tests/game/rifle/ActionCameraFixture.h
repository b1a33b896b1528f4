#pragma once
// A headless engine with a silent log, fresh statics and an action camera built in code, with the player's
// camera beside it.
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/rifle/Ovik_ActionCamera.h"
#include "game/rifle/Ovik_ActionPreset.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

class ActionCameraFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 50.f;

    ActionCameraFixture() : HeadlessFixture(kDt, StartScene::Engine) { eng::Random::seed(7); }

    /// The action camera with `presets` base presets (unless P is given), and the player's camera with its
    /// listener, both woken.
    template <class P = Ovik_ActionPreset> void build(int presets = 3) {
        eng::Scene& s = engine.scene();
        s.beginBuild();
        eng::Object& player = s.createObject("PlayerCamera");
        playerCam = &player.addComponent<eng::Camera>();
        playerListener = &player.addComponent<eng::AudioListener>();
        eng::Object& o = s.createObject("ActionCamera");
        own = &o.addComponent<eng::Camera>();
        own->setFieldOfView(60.f);
        own->setEnabled(false);
        eng::Object& spotObj = s.createObject("Spot", &o);
        spot = &spotObj.addComponent<eng::Light>();
        cam = &o.addComponent<Ovik_ActionCamera>();
        cam->SpotLight = spot;
        for (int i = 0; i < presets; ++i) {
            eng::Object& p = s.createObject("Preset" + std::to_string(i), &o);
            cam->ActionPresets.emplace_back(&p.addComponent<P>());
        }
        s.endBuild();
        step();
    }

    Ovik_ActionCamera* cam = nullptr;
    eng::Camera* own = nullptr;
    eng::Camera* playerCam = nullptr;
    eng::AudioListener* playerListener = nullptr;
    eng::Light* spot = nullptr;
};
