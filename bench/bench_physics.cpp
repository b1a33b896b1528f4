// Physics figures: ray queries through our layer against raw Bullet on the same world, and one physics
// step of a level-sized world (a terrain, 200 static props, 30 rigid bodies, 20 walking controllers).

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Builds a seeded level, lets it settle, then times two things on it: one list of rays cast both
// through Physics::raycast and through Bullet's own rayTest, and whole engine frames with walkers
// and bodies moving. The registered benchmarks and the timing loops in main share g_engine and
// g_rays, so main must build the scene and fill the rays before either runs. Frames run by the
// benchmarks also move the world that the printed figures start from.
constexpr float kStep = 0.02f;
constexpr float kSize = 512.f; // metres a side
constexpr int kSamples = 257;  // 2 m cells
constexpr int kRays = 10000;

// Walks a circle at walking pace, falling when off the ground.
class CircleWalker : public Behaviour {
  public:
    float heading = 0, turnRate = 0.5f, fall = 0;
    void onPhysicsStep() override {
        auto* cc = getComponent<CharacterController>();
        float dt = Time::deltaTime();
        heading += turnRate * dt;
        // On the ground a small downward speed still presses the walker down. In the air the speed
        // builds up: the first 0.02 s step off the ground takes it from -1 to -1.196 m/s.
        fall = cc->isGrounded() ? -1.f : fall - 9.81f * dt;
        // Sine and cosine of one angle keep the horizontal speed at 2 m/s whatever the heading.
        // The circle's radius is speed over turn rate, so 0.5 rad/s gives 4 m.
        cc->move(Vec3(std::sin(heading) * 2.f, fall, std::cos(heading) * 2.f) * dt);
    }
};

// Keeps the bodies awake so the step is measured busy, not asleep.
class Jostler : public Behaviour {
  public:
    // Needs a Rigidbody on the same object, which buildLevel adds just before this component.
    void onPhysicsStep() override { getComponent<Rigidbody>()->wakeUp(); }
};

// Broad hills plus finer bumps at five times the frequency. Noise of magnitude up to 1 keeps
// heights within 24 m of zero, far below where groundAt starts its ray.
float terrainHeight(float x, float z) {
    return 20.f * math::perlin(x * 0.01f + 3.1f, z * 0.01f + 7.3f) + 4.f * math::perlin(x * 0.05f, z * 0.05f);
}

// Casts from y = 200 down to y = -200 and returns 0 on a miss. No filter is passed, so the hit can
// be something other than the terrain.
float groundAt(float x, float z) {
    RaycastHit hit;
    return Physics::raycast(Vec3(x, 200, z), Vec3(0, -1, 0), hit, 400.f) ? hit.point.y : 0.f;
}

void buildLevel(Scene& s) {
    // All placements draw from this one sequence, and so does makeRays later. Adding, removing or
    // reordering a draw therefore changes everything after it.
    Random::seed(7);
    Object& t = s.createObject("Terrain");
    std::vector<float> h;
    h.reserve(size_t(kSamples) * kSamples);
    // Divides by the gaps, not the samples: 512 / 256 = 2 m. With the half-size shift below, index
    // 0 lies at -256 and index 256 at +256.
    const float cell = kSize / float(kSamples - 1);
    // Rows run along z with x fastest, so sample (x, z) sits at z * 257 + x.
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            h.push_back(terrainHeight(x * cell - kSize / 2, z * cell - kSize / 2));
    t.addComponent<TerrainCollider>().setHeights(kSamples, kSamples, std::move(h), kSize, kSize);

    // Props are scattered over the middle of the map, where the walkers and bodies are.
    for (int i = 0; i < 200; ++i) {
        float x = Random::range(-60.f, 60.f), z = Random::range(-60.f, 60.f);
        Object& p = s.createObject("Prop");
        float y = groundAt(x, z);
        // Deals the kinds out in turn: 67 boxes, 67 trunks and 66 rocks.
        switch (i % 3) {
        case 0: {
            // Raised by half the box's 1 m height so that its base meets the ground; the 6 m trunk
            // goes up 3 m for the same reason.
            p.transform().setPosition(Vec3(x, y + 0.5f, z));
            p.transform().setEulerAngles(Vec3(0, Random::range(0.f, 360.f), 0));
            p.addComponent<BoxCollider>().setSize(
                Vec3(Random::range(0.5f, 2.f), 1.f, Random::range(0.5f, 2.f)));
            break;
        }
        case 1: {
            p.transform().setPosition(Vec3(x, y + 3.f, z)); // a tree trunk
            auto& c = p.addComponent<CapsuleCollider>();
            c.setRadius(0.3f);
            c.setHeight(6.f);
            break;
        }
        default:
            p.transform().setPosition(Vec3(x, y, z)); // a half-buried rock
            p.addComponent<SphereCollider>().setRadius(Random::range(0.4f, 1.2f));
        }
    }
    for (int i = 0; i < 30; ++i) {
        float x = Random::range(-20.f, 20.f), z = Random::range(-20.f, 20.f);
        Object& b = s.createObject("Body");
        b.transform().setPosition(Vec3(x, groundAt(x, z) + 2.f, z));
        if (i % 2)
            b.addComponent<BoxCollider>().setSize(Vec3(0.6f));
        else
            b.addComponent<SphereCollider>().setRadius(0.3f);
        b.addComponent<Rigidbody>().setMass(5.f);
        b.addComponent<Jostler>();
    }
    for (int i = 0; i < 20; ++i) {
        float x = Random::range(-40.f, 40.f), z = Random::range(-40.f, 40.f);
        Object& p = s.createObject("Walker");
        p.transform().setPosition(Vec3(x, groundAt(x, z) + 1.1f, z));
        p.addComponent<CharacterController>();
        auto& w = p.addComponent<CircleWalker>();
        // Any starting direction, turning either way. The fastest turn, 0.8 rad/s, gives a 2.5 m
        // circle; rates near zero walk almost straight.
        w.heading = Random::range(0.f, 6.28f);
        w.turnRate = Random::range(-0.8f, 0.8f);
    }
}

struct Ray {
    Vec3 from, to;
};

std::vector<Ray> makeRays() {
    std::vector<Ray> rays;
    rays.reserve(kRays);
    for (int i = 0; i < kRays; ++i) {
        // Mostly long sight lines across the map, like a scope's; some straight down.
        Vec3 from(Random::range(-80.f, 80.f), Random::range(15.f, 40.f), Random::range(-80.f, 80.f));
        // Every fourth ray, 2,500 in all, points down. The others have a y below zero, so the
        // vector given to normalize can't have zero length.
        Vec3 dir = i % 4 == 0 ? Vec3(0, -1, 0)
                              : glm::normalize(Vec3(Random::range(-1.f, 1.f), Random::range(-0.4f, -0.05f),
                                                    Random::range(-1.f, 1.f)));
        rays.push_back({from, from + dir * 300.f});
    }
    return rays;
}

std::unique_ptr<Engine> g_engine;
std::vector<Ray> g_rays;
int g_sink = 0;

// The direction passed is the whole 300 m segment rather than a unit vector, with the reach given
// separately to match the end points rawOnce uses.
int oursOnce() {
    int hits = 0;
    RaycastHit hit;
    for (const Ray& r : g_rays)
        hits += Physics::raycast(r.from, r.to - r.from, hit, 300.f);
    return hits;
}

int rawOnce() {
    btDiscreteDynamicsWorld& w = g_engine->scene().system<PhysicsWorld>().bullet();
    int hits = 0;
    for (const Ray& r : g_rays) {
        btVector3 a(r.from.x, r.from.y, r.from.z), b(r.to.x, r.to.y, r.to.z);
        // A fresh callback for each ray: it keeps the closest hit so far, so a reused one would
        // carry the last ray's result into the next.
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        w.rayTest(a, b, cb);
        hits += cb.hasHit();
    }
    return hits;
}

// Takes any callable whose result can be added to an int. Adding it to g_sink keeps the timed work
// in use.
double seconds(auto&& fn) {
    auto t0 = std::chrono::steady_clock::now();
    g_sink += fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RaysOurs(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(oursOnce());
    st.SetItemsProcessed(st.iterations() * kRays);
}
void BM_RaysRawBullet(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(rawOnce());
    st.SetItemsProcessed(st.iterations() * kRays);
}
// The frame length equals the fixed step set in main, so each frame brings one physics step's
// worth of time.
void BM_PhysicsStep(benchmark::State& st) {
    for (auto _ : st)
        g_engine->frame(kStep);
}

// Only the first character of op is tested: '<' means at most the target, anything else at least.
// A value equal to the target is met.
void report(const char* name, double value, const char* unit, const char* op, double target) {
    bool met = op[0] == '<' ? value <= target : value >= target;
    std::printf("BENCH %s: %.3g %s (target %s %g) %s\n", name, value, unit, op, target,
                met ? "met" : "missed");
}

} // namespace

BENCHMARK(BM_RaysOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaysRawBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Log::setEcho(false);
    g_engine = std::make_unique<Engine>();
    Time::setFixedDeltaTime(kStep);
    Scene& s = g_engine->resetScene("Level");
    buildLevel(s); // not as one build: placing things asks the terrain, so it must be awake first
    // 100 frames of 0.02 s make 2 s, while a fall from 2 m takes about 0.6 s.
    g_engine->runFrames(100, kStep); // bodies land, walkers settle on the ground
    g_rays = makeRays();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Our own figures: interleaved rounds, best of each, so a busy moment doesn't skew one side.
    double ours = 1e9, raw = 1e9;
    for (int round = 0; round < 7; ++round) {
        raw = std::min(raw, seconds(rawOnce));
        ours = std::min(ours, seconds(oursOnce));
    }
    // Matched by index with the second search below, so both must return the walkers in the same
    // order, with none added or removed between.
    std::vector<Vec3> start;
    for (auto* cc : s.findObjectsOfType<CharacterController>())
        start.push_back(cc->transform().position());
    std::vector<double> steps;
    // Timed one by one for the median and p95; together they simulate 10 s. The lambda returns 0
    // because seconds adds up a result.
    for (int i = 0; i < 500; ++i)
        steps.push_back(seconds([] {
            g_engine->frame(kStep);
            return 0;
        }));
    std::sort(steps.begin(), steps.end());
    double meanStep = 0;
    for (double d : steps)
        meanStep += d;
    meanStep /= double(steps.size());

    // What the timed steps did, so a figure from an idle world can't pass unnoticed.
    int grounded = 0, awake = 0;
    double walked = 0;
    auto walkers = s.findObjectsOfType<CharacterController>();
    for (size_t i = 0; i < walkers.size(); ++i) {
        grounded += walkers[i]->isGrounded();
        // Straight-line distance, not path length: a walker on a 4 m radius covers about 20 m in
        // 10 s but is never more than 8 m across from its start.
        walked += glm::distance(walkers[i]->transform().position(), start[i]);
    }
    for (auto* rb : s.findObjectsOfType<Rigidbody>())
        awake += !rb->isSleeping();
    std::printf("walkers: %d of %zu grounded, %.1f m from their start on average; bodies awake: %d\n",
                grounded, walkers.size(), walked / double(walkers.size()), awake);
    PhysicsWorld& w = s.system<PhysicsWorld>();
    std::printf(
        "world: %zu colliders, %zu rigid bodies, %d rays (%.1f%% hit), median step %.3f ms, p95 %.3f ms\n",
        w.colliderCount(), w.rigidbodyCount(), kRays, 100.0 * oursOnce() / kRays,
        steps[steps.size() / 2] * 1e3, steps[steps.size() * 95 / 100] * 1e3);
    // A ratio of best times: 1.2 allows our layer to take 20% longer than raw Bullet.
    report("ray queries vs raw Bullet", ours / raw, "x", "<=", 1.2);
    report("physics step, level-sized world", meanStep * 1e3, "ms", "<=", 1.0);
    // Destroys the engine while main still runs rather than during static destruction; s and w are
    // dangling from here on.
    g_engine.reset();
    return g_sink == -1; // keeps the timed work from being optimised away
}
