/*
 * Steps particle systems through frames of 0.1 s and checks how many particles live, where they
 * are and what they hit. Expected counts come from rate times elapsed time, so a rate of 10 gives
 * one particle a frame. Most tests build their system with make(), whose fixed defaults take
 * chance and ageing out of the numbers, then override only what they examine. Time scale, render
 * quality and the random source are reached through static calls rather than through the scene, so
 * tests that depend on them set them explicitly.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/HeadlessFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace eng;

namespace {

class ParticleSystemTest : public HeadlessFixture {
  protected:
    // The 0.1 is the length of a frame in seconds; the frame counts and expected values in these
    // tests are worked out from it.
    ParticleSystemTest() : HeadlessFixture(0.1f) {}
    // A system that emits `rate` particles a second for a long time, straight along +Z.
    ParticleSystem& make(float rate, const char* name = "Emitter", Object* parent = nullptr) {
        Object& o = scene->createObject(name, parent);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = rate;
        // Far longer than any test runs, so unless a test shortens it no particle dies and the
        // count equals the number emitted.
        ps.startLifetime = {100, 100};
        ps.startSpeed = {1, 1};
        // Zero cone angle and zero radius leave no spread, so particles start at one point and
        // share one direction.
        ps.coneAngle = 0;
        ps.shapeRadius = 0;
        ps.randomSeed = 11;
        return ps;
    }
    void frames(int n) { step(n); }
    // Initialised after the base fixture is constructed, so the engine it asks for the scene
    // already exists.
    Scene* scene = &engine.scene();
};

} // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateOverTime) {
    auto& ps = make(10);
    frames(10); // one second
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeEveryCycle) {
    auto& ps = make(0);
    ps.duration = 1.f;
    // Each burst gives its time in the cycle, particle count, number of firings and the interval
    // between them: the second fires 3 at 0.45 s and 3 more 0.2 s later.
    ps.bursts = {{0.f, 5, 1, 0.f}, {0.45f, 3, 2, 0.2f}};
    struct Step {
        int frames;
        int expected;
    };
    // 0 s: 5; 0.45 s and 0.65 s: 3 each; a new cycle at 1 s fires the first burst again.
    const Step steps[] = {{1, 5}, {4, 8}, {1, 8}, {2, 11}, {3, 16}};
    // The frame counts add up: checks fall at 0.1, 0.5, 0.6, 0.8 and 1.1 s. The last total is 5 +
    // 3 + 3 + 5 = 16, the final 5 coming from the second cycle.
    for (const Step& s : steps) {
        frames(s.frames);
        EXPECT_EQ(ps.particleCount(), s.expected) << "at " << Time::time();
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
    auto& ps = make(0);
    ps.startLifetime = {0.5f, 0.5f};
    ps.looping = false;
    ps.duration = 0.2f;
    ps.emit(4);
    // The checks at 0.4 s and 0.6 s sit on either side of the 0.5 s lifetime, so rounding in the
    // summed frame times can't decide the result.
    frames(4);
    EXPECT_EQ(ps.particleCount(), 4);
    frames(2);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isAlive()); // a one-shot system ends when its cycle and its particles are over
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndCanClear) {
    auto& ps = make(10);
    frames(5);
    ps.stop();
    frames(5);
    EXPECT_EQ(ps.particleCount(), 5);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isAlive());
    // Playing after a plain stop keeps the living particles: 5 from before and 5 new ones make 10.
    ps.play();
    frames(5);
    EXPECT_EQ(ps.particleCount(), 10);
    ps.stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, SimulateAdvancesWithOrWithoutChildrenAndRestarting) {
    auto& parent = make(10, "Parent");
    auto& child = make(20, "Child", &parent.object());
    // One simulated second with children included: rates 10 and 20 give 10 and 20 particles. It
    // also leaves the system paused, which the next frames rely on.
    parent.simulate(1.f, true);
    EXPECT_EQ(parent.particleCount(), 10);
    EXPECT_EQ(child.particleCount(), 20);
    EXPECT_TRUE(parent.isPaused());
    frames(5); // paused systems don't move on their own
    EXPECT_EQ(parent.particleCount(), 10);
    parent.simulate(0.5f, false); // without restarting, without children
    EXPECT_EQ(parent.particleCount(), 15);
    EXPECT_EQ(child.particleCount(), 20);
    parent.simulate(0.2f, true, true); // restart clears first
    EXPECT_EQ(parent.particleCount(), 2);
    EXPECT_EQ(child.particleCount(), 4);
    // Play lifts the pause and carries on from the simulated state, so one frame adds one particle
    // to the 2 there.
    parent.play();
    frames(1);
    EXPECT_EQ(parent.particleCount(), 3);
    // A negative time is refused with a log message.
    parent.simulate(-1.f);
    EXPECT_TRUE(Log::contains("can't simulate"));
}

TEST_F(ParticleSystemTest, GravitySpeedColourAndSizeOverLife) {
    auto& ps = make(0);
    ps.startSpeed = {0, 0};
    ps.gravityModifier = 1.f;
    ps.startLifetime = {2, 2};
    // Both start colours are the same white, so any change seen later comes from
    // colorOverLifetime.
    ps.startColor = ps.startColor2 = Vec4(1, 1, 1, 1);
    ps.colorOverLifetime = {{0.f, Vec4(1, 1, 1, 1)}, {1.f, Vec4(1, 0, 0, 0)}};
    ps.sizeOverLifetimeEnd = 0.f;
    ps.emit(1);
    frames(10); // 1 s: half the lifetime
    ASSERT_EQ(ps.particleCount(), 1);
    const auto& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f, 0.01f);
    // Exact free fall over 1 s is 4.905 m; the loose bound allows for the error of integrating in
    // 0.1 s steps.
    EXPECT_LT(p.position.y, -4.f);
    EXPECT_NEAR(p.color.y, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.w, 0.5f, 0.01f);
    EXPECT_NEAR(p.size, 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, WorldParticlesStayWhileLocalOnesFollowTheObject) {
    auto& local = make(0, "Local");
    auto& world = make(0, "World");
    world.simulationSpace = ParticleSystem::Space::World;
    local.startSpeed = world.startSpeed = {0, 0};
    local.emit(1);
    world.emit(1);
    // Moved after emitting with no frame in between, so the difference below comes from the
    // simulation space alone.
    local.transform().setPosition(Vec3(10, 0, 0));
    world.transform().setPosition(Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(local.worldPosition(local.particles()[0]).x, 10.f);
    EXPECT_FLOAT_EQ(world.worldPosition(world.particles()[0]).x, 0.f);
}

TEST_F(ParticleSystemTest, RealTimeSystemsRunWhileTheGameIsPaused) {
    auto& game = make(10, "Game");
    auto& real = make(10, "Real");
    real.useUnscaledTime = true;
    Time::setTimeScale(0.f);
    frames(10);
    EXPECT_EQ(game.particleCount(), 0);
    EXPECT_EQ(real.particleCount(), 10);
    // The time scale is global, so it is put back before the test ends.
    Time::setTimeScale(1.f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    auto& ps = make(100);
    ps.maxParticles = 7;
    // Uncapped, a rate of 100 would give 100 particles in this second. The direct emit below has
    // to respect the same cap.
    frames(10);
    EXPECT_EQ(ps.particleCount(), 7);
    ps.emit(5);
    EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlay) {
    Object& o = scene->createObject("Quiet");
    // Adding the component inside a build lets playOnAwake be switched off before endBuild
    // completes the object; set later, the system could already be playing.
    scene->beginBuild();
    auto& ps = o.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.rateOverTime = 10;
    scene->endBuild(&o);
    frames(5);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.play();
    frames(5);
    EXPECT_EQ(ps.particleCount(), 5);
}

namespace {
// Records what the particles of its object hit.
struct HitProbe : Behaviour {
    // In order of impact, with repeats kept, so the first entry is the first thing hit.
    std::vector<std::string> hits;
    void onParticleHit(Object& other) override { hits.push_back(other.name()); }
};
} // namespace

TEST_F(ParticleSystemTest, CollidingParticlesBounceAndNameWhatTheyHit) {
    Object& ground = scene->createObject("Ground");
    ground.transform().setPosition(Vec3(0, -1, 0));
    ground.addComponent<BoxCollider>().setSize(Vec3(20, 1, 20)); // top face at y = -0.5
    auto& ps = make(0);
    ps.simulationSpace = ParticleSystem::Space::World;
    ps.startSpeed = {0, 0};
    ps.gravityModifier = 1.f;
    ps.collisions = true;
    ps.bounce = 0.5f;
    // The probe has to sit on the particle system's own object, since that is where hits are
    // reported.
    auto& probe = ps.object().addComponent<HitProbe>();
    ps.emit(1);
    float lowest = 0.f;
    bool wentUp = false;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        // Guards the particles()[0] reads that follow; an assert stops the test before an empty
        // list is indexed.
        ASSERT_EQ(ps.particleCount(), 1);
        lowest = std::min(lowest, ps.particles()[0].position.y);
        // The particle starts at rest and gravity only pulls down, so an upward velocity at any
        // frame can only come from a bounce.
        wentUp |= ps.particles()[0].velocity.y > 0.f;
    }
    EXPECT_GE(lowest, -0.5f);
    EXPECT_TRUE(wentUp);
    ASSERT_FALSE(probe.hits.empty());
    EXPECT_EQ(probe.hits.front(), "Ground");

    ps.collisions = false; // without collisions it falls through
    frames(10);
    EXPECT_LT(ps.particles()[0].position.y, -0.5f);
}

namespace {
// What a run of particles comes to: where they are, what they hit and how far the game's random source
// has moved on.
struct ParticleRun {
    int count = 0, drawn = 0;
    std::vector<Vec3> positions;
    std::vector<std::string> hits;
    float nextRandom = 0.f;
};
} // namespace

TEST_F(ParticleSystemTest, TheGraphicsSettingThinsOnlyWhatIsDrawn) {
    Object& ground = scene->createObject("Ground");
    ground.transform().setPosition(Vec3(0, -1, 0));
    ground.addComponent<BoxCollider>().setSize(Vec3(40, 1, 40));
    // Rate, bursts and collisions, drawing from the game's random source: everything density could touch.
    auto runAt = [&](float density) {
        RenderSettings::Quality q;
        q.particleDensity = density;
        RenderSettings::setQuality(q);
        // Seeded afresh for each run, so the runs differ in density alone and can be compared
        // exactly.
        Random::seed(77);
        auto& ps = make(20, "Sparks");
        // Zero makes the system draw from the game's random source instead of a seed of its own,
        // as make() would give it.
        ps.randomSeed = 0;
        ps.simulationSpace = ParticleSystem::Space::World;
        ps.startLifetime = {0.5f, 3.f};
        ps.startSpeed = {1.f, 4.f};
        ps.coneAngle = 40.f;
        ps.gravityModifier = 1.f;
        ps.collisions = true;
        ps.duration = 1.f;
        ps.bursts = {{0.f, 7, 1, 0.f}, {0.5f, 1, 1, 0.f}};
        auto& probe = ps.object().addComponent<HitProbe>();
        frames(12);
        ParticleRun r;
        r.count = ps.particleCount();
        r.drawn = ps.drawnCount();
        for (const auto& p : ps.particles())
            r.positions.push_back(ps.worldPosition(p));
        r.hits = probe.hits;
        // Taken after the simulation: had density changed how many random numbers were used, this
        // value would differ between runs.
        r.nextRandom = Random::value();
        // Removed at once, so the next run starts with only the ground in the scene.
        scene->destroyImmediate(ps.object());
        return r;
    };
    const ParticleRun full = runAt(1.f), thin = runAt(0.4f), none = runAt(0.f);
    // Enough particles for the share checks below to mean something; with few, the tolerance of 4
    // would accept nearly any result.
    ASSERT_GT(full.count, 20);
    EXPECT_FALSE(full.hits.empty()) << "the sparks reach the ground";
    EXPECT_EQ(full.drawn, full.count);
    for (const ParticleRun* r : {&thin, &none}) {
        EXPECT_EQ(r->count, full.count);
        // Compared exactly, not within a tolerance: thinning must leave the simulation itself
        // untouched.
        EXPECT_EQ(r->positions, full.positions);
        EXPECT_EQ(r->hits, full.hits);
        EXPECT_EQ(r->nextRandom, full.nextRandom) << "the game's random sequence goes on the same";
    }
    EXPECT_NEAR(float(thin.drawn), 0.4f * float(full.count), 4.f);
    EXPECT_LT(none.drawn, thin.drawn);
    // Three bursts fired in the 1.2 s, each keeping one particle on screen while it lives.
    EXPECT_GE(none.drawn, 1);
    EXPECT_LE(none.drawn, 3);
}
