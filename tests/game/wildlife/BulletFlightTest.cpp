#include "BulletFixture.h"

#include "game/wildlife/Ovik_Environment.h"
#include "game/wildlife/Ovik_SniperManager.h"

#include <cmath>

using eng::Vec3;
namespace math = eng::math;

namespace {

const bool kBreezy = [] {
    eng::Templates::add("BulletTestBreezy", [](eng::Object& root) {
        root.addComponent<eng::Rigidbody>().setUseGravity(false);
        root.addComponent<Ovik_Bullet>().WindSpeed = Vec3(0, 2, 0);
    });
    return true;
}();

} // namespace

// The wind comes from the environment the sniper manager recorded; without one the bullet keeps its own. It
// adds its value in units/s to the velocity every second of flight.
TEST_F(BulletTest, WindComesFromTheSharedEnvironment) {
    struct Case {
        const char* name;
        bool environment, manager;
        const char* templ;
        Vec3 drift; // velocity gained in 1 s
    };
    const Case cases[] = {
        {"shared wind", true, true, "BulletTestRound", {1, 0, 0}},
        {"replaces the template's", true, true, "BulletTestBreezy", {1, 0, 0}},
        {"no manager", true, false, "BulletTestBreezy", {0, 2, 0}},
        {"no environment", false, true, "BulletTestBreezy", {0, 2, 0}},
    };
    (void)kBreezy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.resetScene();
        scene = &engine.scene();
        eng::Statics::resetAll();
        if (c.environment)
            scene->createObject("Wind").addComponent<Ovik_Environment>().WindSpeed = Vec3(1, 0, 0);
        if (c.manager) scene->createObject("SniperManager").addComponent<Ovik_SniperManager>();
        Ovik_Bullet& b = fire(Vec3(0), Vec3(0, 0, 1), false, c.templ);
        step(50);
        const Vec3 v = b.getComponent<eng::Rigidbody>()->velocity();
        EXPECT_NEAR(v.x, c.drift.x, 1e-3f);
        EXPECT_NEAR(v.y, c.drift.y, 1e-3f);
        EXPECT_NEAR(v.z, 790.f, 1e-2f);
        EXPECT_LT(math::angle(b.transform().forward(), math::normalized(v)), 0.01f)
            << "turned along its velocity";
    }

    // A broken environment value is refused; the bullet keeps its own.
    eng::Statics::resetAll();
    engine.resetScene();
    scene = &engine.scene();
    scene->createObject("Bad").addComponent<Ovik_Environment>().WindSpeed = Vec3(NAN, 0, 0);
    scene->createObject("SniperManager").addComponent<Ovik_SniperManager>();
    Ovik_Bullet& b = fire(Vec3(0), Vec3(0, 0, 1), false, "BulletTestBreezy");
    EXPECT_EQ(b.WindSpeed, Vec3(0, 2, 0));
    EXPECT_TRUE(eng::Log::contains("WindSpeed is not finite"));
}

// A gravity bullet predicts its path; meeting an object with a hit handler it locks on it and homes on the
// predicted point relative to that object, so it still strikes the object after it moved.
TEST_F(BulletTest, HomingOnThePredictedPoint) {
    for (bool homing : {true, false}) {
        SCOPED_TRACE(homing);
        engine.resetScene();
        scene = &engine.scene();
        eng::Object& target = box("Target", Vec3(0, 0, 100), Vec3(1, 1, 1), "body");
        auto& handler = target.addComponent<ProbeHandler>();
        Ovik_Bullet& b = fire(Vec3(0), Vec3(0, 0, 1), true);
        b.Homing = homing;
        step();
        EXPECT_EQ(b.lockedTarget(), &target);
        target.transform().setPosition(Vec3(2, 0, 100)); // sidesteps after the shot
        step(15);
        ASSERT_EQ(handler.calls.size(), homing ? 1u : 0u);
        if (homing) {
            EXPECT_NEAR(handler.calls[0].point.x, 2.f, 0.5f);
            EXPECT_EQ(b.lockedTarget(), nullptr) << "a hit ends the lock";
        }
    }
}

// Without a preset the prediction runs all its steps and the last handler object found stays locked; with one
// it stops at the first and tells the preset, and the running detection ends the lock when the target comes
// near. A predicted "head" hands the shot to the follow preset.
TEST_F(BulletTest, PredictionLocksAndTellsThePreset) {
    struct Case {
        const char* name;
        bool preset;
        const char* nearTag;
        const char* locked;
        std::vector<std::string> notices, followNotices;
    };
    const Case cases[] = {
        {"no preset", false, "Untagged", "Far", {}, {}},
        {"preset", true, "Untagged", "Near", {"Shoot", "FirstDetected Near"}, {}},
        {"head", true, "head", "Near", {"Shoot"}, {"Shoot", "FirstDetected Near"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.resetScene();
        scene = &engine.scene();
        ProbePreset* preset = nullptr;
        ProbePreset* follow = nullptr;
        if (c.preset) {
            eng::Object& cam = scene->createObject("ActionCamera");
            preset = &cam.addComponent<ProbePreset>();
            follow = &cam.addComponent<ProbePreset>();
            cam.addComponent<ProbeActionCamera>().handOut = preset;
        }
        eng::Object& nearer = box("Near", Vec3(0, 0, 60), Vec3(0.6f, 0.6f, 0.6f), c.nearTag);
        nearer.addComponent<ProbeHandler>();
        box("Far", Vec3(0, 0, 120), Vec3(3, 3, 3)).addComponent<ProbeHandler>();
        Ovik_Bullet& b = fire(Vec3(0), Vec3(0, 0, 1), true);
        if (follow) b.camFollowPreset = follow;
        step();
        ASSERT_NE(b.lockedTarget(), nullptr);
        EXPECT_EQ(b.lockedTarget()->name(), c.locked);
        if (preset) {
            EXPECT_EQ(preset->notices, c.notices);
            EXPECT_EQ(follow->notices, c.followNotices);
            EXPECT_EQ(b.preset(), c.followNotices.empty() ? preset : follow);
            step(2); // within 40 units of Near: detected, the lock ends
            EXPECT_EQ(b.lockedTarget(), nullptr);
            EXPECT_EQ(b.preset() == preset ? preset->notices.back() : follow->notices.back(),
                      "TargetDetected Near");
        }
    }
}

// A straight bullet startles at the moment of firing every animal whose startle zone lies on the line of fire
// within 2000 units; a gravity bullet's prediction startles nobody, its flight startles what it passes
// within 40.
TEST_F(BulletTest, BulletsStartleAnimals) {
    struct Spot {
        Vec3 at;
        bool atStart;
    };
    const Spot straight[] = {
        {{0, 0, 300}, true}, {{0, 0, 1500}, true}, {{0, 0, 2500}, false}, {{30, 0, 600}, false}};
    std::vector<DeerMovement*> herd;
    for (const Spot& s : straight)
        herd.push_back(animal(s.at).mover);
    // Clear of the line at y 1 by raising the muzzle over the near bodies: only startle zones are crossed.
    fire(Vec3(0, 2.4f, 0));
    step();
    for (size_t i = 0; i < herd.size(); ++i)
        EXPECT_EQ(herd[i]->running, straight[i].atStart) << i;

    engine.resetScene();
    scene = &engine.scene();
    Animal a = animal(Vec3(0, 0, 300));
    fire(Vec3(0, 2.4f, 0), Vec3(0, 0, 1), true);
    step();
    EXPECT_FALSE(a.mover->running) << "the predicted path doesn't startle";
    step(20); // 316 units flown: it passed the zone
    EXPECT_TRUE(a.mover->running);

    // A startle zone with no animal above it is a scene error, logged once per bullet.
    engine.resetScene();
    scene = &engine.scene();
    box("Stray", Vec3(0, 0, 100), Vec3(4, 4, 4), "stg").getComponent<eng::BoxCollider>()->setTrigger(true);
    fire(Vec3(0));
    step(10);
    EXPECT_EQ(eng::Log::count("Startle collider 'Stray' has no animal above it"), 1);
}

// Without an action camera nothing is notified and everything else works; a camera handing out no preset is
// the same; the whole run never touches a preset that was destroyed mid-flight.
TEST_F(BulletTest, MissingOrLostPresetIsSkipped) {
    eng::Object& cam = scene->createObject("ActionCamera");
    auto& source = cam.addComponent<ProbeActionCamera>();
    Animal a = animal(Vec3(0, 0, 60));
    Ovik_Bullet& none = fire(Vec3(0, 1, 0));
    EXPECT_EQ(none.preset(), nullptr);
    step(8);
    EXPECT_EQ(a.handler->calls.size(), 1u);

    eng::Object& presetHolder = scene->createObject("Preset");
    auto& preset = presetHolder.addComponent<ProbePreset>();
    source.handOut = &preset;
    Animal b = animal(Vec3(10, 0, 60));
    Ovik_Bullet& lost = fire(Vec3(10, 1, 0));
    EXPECT_EQ(lost.preset(), &preset);
    scene->destroy(presetHolder);
    step(8);
    EXPECT_EQ(lost.preset(), nullptr);
    EXPECT_EQ(b.handler->calls.size(), 1u);
}

// A huge DetectorLength is cut to a bounded number of prediction steps instead of stalling the shot.
TEST_F(BulletTest, PredictionStepsAreBounded) {
    Ovik_Bullet& b = fire(Vec3(0), Vec3(0, 0, 1), true);
    b.DetectorLength = 1e9f;
    step();
    EXPECT_TRUE(eng::Log::contains("cut to 20000 prediction steps"));
}
