/*
 * Checks, without a renderer, which RenderSettings a scene's RenderWorld uses and how far particle
 * systems advance on scaled and real time. Both tests work on the fixture's scene; the first adds
 * a second scene to show that settings don't leak between them.
 */
#include "engine/render/RenderWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class RenderWorldTest : public HeadlessFixture {
  protected:
    Scene* scene = &engine.scene();
};

} // namespace

TEST_F(RenderWorldTest, SettingsAreTheScenesOwnOrTheDefaults) {
    // Addresses are compared: it must be the same object, not one with equal values.
    EXPECT_EQ(&RenderSettings::current(*scene), &RenderSettings::defaults());
    EXPECT_EQ(&scene->system<RenderWorld>().activeSettings(), &RenderSettings::defaults());

    Scene other(3, "Other");
    auto& fog = other.createObject("Env").addComponent<RenderSettings>();
    fog.fogEnd = 42.f;
    EXPECT_EQ(&RenderSettings::current(other), &fog);
    EXPECT_EQ(&other.system<RenderWorld>().activeSettings(), &fog);
    // One scene's settings stay its own.
    EXPECT_EQ(&RenderSettings::current(*scene), &RenderSettings::defaults());

    fog.setEnabled(false);
    EXPECT_EQ(&RenderSettings::current(other), &RenderSettings::defaults());
}

TEST_F(RenderWorldTest, ParticlesStepOnTheClockTheyAskFor) {
    auto make = [&](bool unscaled) -> ParticleSystem& {
        auto& ps = scene->createObject("Emitter").addComponent<ParticleSystem>();
        ps.rateOverTime = 10;
        // Far longer than the test runs, so no particle dies and the count equals the number
        // emitted.
        ps.startLifetime = {100, 100};
        ps.randomSeed = 3;
        ps.useUnscaledTime = unscaled;
        return ps;
    };
    ParticleSystem& game = make(false);
    ParticleSystem& real = make(true);
    RenderWorld& world = scene->system<RenderWorld>();
    // The arguments are game and real seconds: 10 * 0.5 = 5 and 10 * 1 = 10.
    world.stepParticles(0.5f, 1.f);
    EXPECT_EQ(game.particleCount(), 5);
    EXPECT_EQ(real.particleCount(), 10);

    // The frame hook takes the real length from the engine's clock: at half speed, half the game time.
    engine.time().timeScale = 0.5f;
    // One real second passes: real gains 10, game gains 10 * 0.5 = 5.
    engine.runFrames(10, 0.1f);
    EXPECT_EQ(game.particleCount(), 10);
    EXPECT_EQ(real.particleCount(), 20);
}
