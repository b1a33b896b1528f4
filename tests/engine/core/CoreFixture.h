#pragma once
// A running engine with an empty scene, a silent log and empty probe events.
#include "FrameMarker.h"
#include "Probe.h"

#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

class CoreFixture : public HeadlessFixture {
  protected:
    CoreFixture() { Probe::events().clear(); }
    ~CoreFixture() override { Probe::events().clear(); }

    /// A new object named `label` carrying a probe of the same label.
    Probe& probe(const std::string& label, Probe::Action act = {}, eng::Object* parent = nullptr,
                 bool active = true) {
        eng::Object& o = scene.createObject(label, parent);
        if (!active) o.setActive(false);
        return o.addComponent<Probe>(label, std::move(act));
    }
    void markFrames() { engine.addSystem(std::make_unique<FrameMarker>()); }
    /// The frame in which `event` was first recorded (0: before the first frame), or -1 if it never was.
    /// Needs markFrames().
    static long frameOf(std::string_view event) {
        long frame = 0;
        for (auto& e : Probe::events()) {
            if (e.starts_with('#')) frame = std::stol(e.substr(1));
            if (e == event) return frame;
        }
        return -1;
    }

    eng::Scene& scene = engine.scene();
};
