/*
 * Supplies what the animation tests share: an engine stepped at 60 frames a second, clips whose
 * effect shows in a single coordinate, and a behaviour that writes down the events it hears. A
 * test makes an object with a player, adds a built clip, plays it and runs frames. It then reads x
 * or the recorder's list. The clips move the animated object itself unless a path is given, which
 * is why x looks at that object's local position.
 */
#pragma once
// A running engine with an empty scene and a silent log, plus small clip builders.
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class AnimFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;

    AnimFixture() : HeadlessFixture(kDt) {}

    /// A clip moving "" along x from 0 to `length` metres over `length` seconds: x reads the clip time.
    static std::shared_ptr<eng::AnimationClip> ramp(const std::string& name, float length,
                                                    eng::WrapMode wrap = eng::WrapMode::Once,
                                                    const std::string& path = "") {
        auto c = std::make_shared<eng::AnimationClip>(name, wrap);
        c->addPositionKey(path, 0.f, eng::Vec3(0));
        c->addPositionKey(path, length, eng::Vec3(length, 0, 0));
        return c;
    }
    /// A clip holding "" at one position.
    static std::shared_ptr<eng::AnimationClip> hold(const std::string& name, const eng::Vec3& at,
                                                    float length = 1.f,
                                                    eng::WrapMode wrap = eng::WrapMode::Loop) {
        // Both keys hold the same position, so the pose doesn't depend on the time. When two such
        // clips are mixed, x shows their weights directly.
        auto c = std::make_shared<eng::AnimationClip>(name, wrap);
        c->addPositionKey("", 0.f, at);
        c->addPositionKey("", length, at);
        return c;
    }

    eng::Animation& animated(const std::string& name = "Animated") {
        eng::Object& o = scene.createObject(name);
        return o.addComponent<eng::Animation>();
    }
    float x(const eng::Animation& a) const { return a.object().transform().localPosition().x; }

    // Bound to the engine of the base class, which is constructed before this member.
    eng::Scene& scene = engine.scene();
};

/// Records the animation events it receives, with their arguments.
class EventRecorder : public eng::Behaviour {
  public:
    struct Calls {
        // The same name objects serve the clips' events and the method table below, so the two
        // can't drift apart in spelling.
        static inline const eng::MethodName Step{"Step"};
        static inline const eng::MethodName Hit{"Hit"};
        static inline const eng::MethodName Label{"Label"};
    };
    std::vector<std::string> calls;
    std::function<void(EventRecorder&)> onStep; // run inside "Step"

    // The call is written down before onStep runs, so it is on record even when the handler turns
    // off or destroys its own object.
    void step() {
        calls.push_back("Step");
        if (onStep) onStep(*this);
    }
    // Drops the fraction, so 7.f is recorded as "Hit:7".
    void hit(float v) { calls.push_back("Hit:" + std::to_string(int(v))); }
    void label(std::string s) { calls.push_back("Label:" + s); }
    int count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }

    const eng::MethodTable& methods() const override {
        // Built on the first call and then shared by all recorders; being static, it outlives the
        // returned reference.
        static const eng::MethodTable table = [] {
            eng::MethodTable t;
            t.add(Calls::Step, &EventRecorder::step)
                .add(Calls::Hit, &EventRecorder::hit)
                .add(Calls::Label, &EventRecorder::label);
            return t;
        }();
        return table;
    }
};
