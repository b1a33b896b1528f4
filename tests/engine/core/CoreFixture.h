#pragma once
// A running engine with an empty scene, a silent log and empty probe events.
#include "FrameMarker.h"
#include "Probe.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

#include <gtest/gtest.h>
#include <memory>

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture() {
        eng::Log::setEcho(false);
        eng::Log::clear();
        Probe::events().clear();
        eng::Statics::resetAll();
    }
    ~CoreFixture() override { Probe::events().clear(); }

    /// A new object named `label` carrying a probe of the same label.
    Probe& probe(const std::string& label, Probe::Action act = {}, eng::Object* parent = nullptr,
                 bool active = true) {
        eng::Object& o = scene.createObject(label, parent);
        if (!active) o.setActive(false);
        return o.addComponent<Probe>(label, std::move(act));
    }
    void markFrames() { engine.addSystem(std::make_unique<FrameMarker>()); }

    eng::Engine engine;
    eng::Scene& scene = engine.resetScene();
};
