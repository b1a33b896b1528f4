// Rendering figures: a field of 2,000 static props of a few kinds, drawn by the offscreen renderer.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/HeightField.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr int kProps = 2000;

// The props a level is made of: trees, rocks, bushes, stumps and grass tufts, all low-poly.
std::vector<std::shared_ptr<Mesh>> propKinds() {
    std::vector<std::shared_ptr<Mesh>> kinds;
    MeshBuilder tree;
    tree.add(Mesh::cylinder(0.25f, 2.f, 6), Vec3(0, 1, 0), math::identity(), Vec3(1),
             Vec4(0.45f, 0.3f, 0.2f, 1));
    tree.add(Mesh::cone(1.6f, 3.f, 7), Vec3(0, 1.8f, 0), math::identity(), Vec3(1),
             Vec4(0.18f, 0.42f, 0.2f, 1));
    tree.add(Mesh::cone(1.2f, 2.5f, 7), Vec3(0, 3.4f, 0), math::identity(), Vec3(1),
             Vec4(0.2f, 0.48f, 0.22f, 1));
    kinds.push_back(tree.buildShared(true));
    Mesh rock = Mesh::sphere(1.f, 7, 5);
    rock.makeFlatShaded();
    rock.tint(Vec4(0.55f, 0.55f, 0.52f, 1));
    kinds.push_back(Mesh::share(rock));
    MeshBuilder bush;
    bush.add(Mesh::sphere(0.6f, 6, 4), Vec3(0, 0.5f, 0), math::identity(), Vec3(1),
             Vec4(0.25f, 0.5f, 0.2f, 1));
    bush.add(Mesh::sphere(0.45f, 6, 4), Vec3(0.5f, 0.4f, 0.2f), math::identity(), Vec3(1),
             Vec4(0.3f, 0.55f, 0.2f, 1));
    kinds.push_back(bush.buildShared(true));
    MeshBuilder stump;
    stump.add(Mesh::cylinder(0.35f, 0.5f, 7), Vec3(0, 0.25f, 0), math::identity(), Vec3(1),
              Vec4(0.4f, 0.28f, 0.18f, 1));
    kinds.push_back(stump.buildShared(true));
    MeshBuilder grass;
    for (int i = 0; i < 3; ++i)
        grass.add(Mesh::cone(0.08f, 0.6f, 3), Vec3(0.1f * float(i), 0, 0.05f * float(i)),
                  math::euler(8.f * float(i), 0, 0), Vec3(1), Vec4(0.35f, 0.6f, 0.25f, 1));
    kinds.push_back(grass.buildShared(true));
    return kinds;
}

struct PropField {
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    PropField() {
        Log::setEcho(false);
        Screen::setSize(1280, 720);
        engine = std::make_unique<Engine>();
        Scene& s = engine->resetScene("Bench");
        renderer = &engine->addSystem(Renderer::offscreen());
        s.createObject("Env").addComponent<RenderSettings>();
        s.createObject("Sun").addComponent<Light>().transform().setEulerAngles(Vec3(40, 150, 0));
        HeightFieldSettings hs;
        hs.sizeX = hs.sizeZ = 400;
        hs.cells = 64;
        HeightField hf = HeightField::fromNoise(hs);
        auto lit = Material::create(ShaderKind::Lit);
        auto unlit = Material::create(ShaderKind::Unlit);
        s.createObject("Terrain").addComponent<MeshRenderer>(Mesh::share(hf.toMesh()), lit);
        auto kinds = propKinds();
        Random::seed(42);
        for (int i = 0; i < kProps; ++i) {
            float x = Random::range(-190.f, 190.f), z = Random::range(-190.f, 190.f);
            Object& o = s.createObject("Prop");
            o.transform().setPosition(Vec3(x, hf.heightAt(x, z), z));
            o.transform().setEulerAngles(Vec3(0, Random::range(0.f, 360.f), 0));
            o.transform().setLocalScale(Vec3(Random::range(0.7f, 1.5f)));
            // Grass is drawn unlit so the scene holds more than one material per kind of mesh.
            const size_t k = size_t(i) % kinds.size();
            o.addComponent<MeshRenderer>(kinds[k], k == 4 ? unlit : lit);
        }
        camera = &s.createObject("Camera").addComponent<Camera>();
        camera->setClipPlanes(0.3f, 1000.f);
        // High above one corner, looking over the whole field: nothing is culled, the worst case.
        camera->transform().setPosition(Vec3(-230, 120, -230));
        camera->transform().lookAt(Vec3(0, 0, 0));
        engine->runFrames(2, 1.f / 60.f); // uploads
    }
};

PropField* g_field = nullptr;

void BM_BuildDrawQueue(benchmark::State& state) {
    DrawQueue q;
    RenderWorld& w = g_field->engine->scene().system<RenderWorld>();
    for (auto _ : state) {
        q.build(*g_field->camera, w);
        benchmark::DoNotOptimize(q.opaque.data());
    }
    state.counters["batches"] = double(q.opaque.size());
}
BENCHMARK(BM_BuildDrawQueue)->Unit(benchmark::kMicrosecond);

void BM_SubmitFrame(benchmark::State& state) {
    Renderer& r = *g_field->renderer;
    for (auto _ : state) {
        r.render();
        state.PauseTiming();
        r.endFrame();
        glFinish(); // the GPU's share (here the CPU rasteriser) stays out of the submit time
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMillisecond);

constexpr int kSmokes = 8, kParticlesEach = 250, kLines = 16, kLinePoints = 32;

// Smoke puffs and trails over the field: camera-facing quads built on the CPU every frame.
Object& addEffects(Scene& s) {
    Object& root = s.createObject("Effects");
    for (int i = 0; i < kSmokes; ++i) {
        Object& o = s.createObject("Smoke", &root);
        o.transform().setPosition(Vec3(float(i) * 20.f - 70.f, 5.f, float(i % 3) * 20.f - 20.f));
        auto& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.startLifetime = {1000, 1000};
        ps.startSize = {0.5f, 2.f};
        ps.startRotation = {0, 360};
        ps.shape = ParticleSystem::Shape::Sphere;
        ps.shapeRadius = 6.f;
        ps.startSpeed = {0, 0};
        ps.randomSeed = uint32_t(i + 1);
        ps.emit(kParticlesEach);
        ps.pause(); // the same quads every frame
    }
    for (int i = 0; i < kLines; ++i) {
        auto& l = s.createObject("Trail", &root).addComponent<LineRenderer>();
        for (int k = 0; k < kLinePoints; ++k)
            l.positions.push_back(
                Vec3(float(k) * 4.f - 60.f, 10.f + float(i), std::sin(float(k) * 0.3f) * 10.f));
        l.startWidth = 0.5f;
        l.endWidth = 0.1f;
        l.endColor = Vec4(1, 1, 1, 0);
    }
    return root;
}

void BM_SubmitFrameWithEffects(benchmark::State& state) {
    Renderer& r = *g_field->renderer;
    Scene& s = g_field->engine->scene();
    Object& effects = addEffects(s);
    g_field->engine->runFrames(1, 1.f / 60.f);
    for (auto _ : state) {
        r.render();
        state.PauseTiming();
        r.endFrame();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["triangles"] = double(r.stats().triangles);
    s.destroyImmediate(effects);
}
BENCHMARK(BM_SubmitFrameWithEffects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // On this machine the "GPU" is Mesa's CPU rasteriser, which sets up and bins every triangle inside the
    // draw calls. A phone's GPU does that work itself, so the submit figure runs on Mesa's no-op pipe:
    // the driver still validates and records every call, but draws nothing. GALLIUM_NOOP=0 measures the
    // full software path instead.
    setenv("GALLIUM_NOOP", "1", 0);
    const bool noop = std::string(getenv("GALLIUM_NOOP")) != "0";
    std::printf("GL driver: %s\n",
                noop ? "Mesa no-op pipe (submission only)" : "Mesa software rasteriser (full)");
    PropField field;
    g_field = &field;
    if (!field.renderer->hasContext()) {
        std::printf("BENCH render: no GL context on this machine\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Our own loop for the printed figures: the median over many frames.
    Renderer& r = *field.renderer;
    std::vector<double> submit;
    int drawCalls = 0, instances = 0;
    for (int i = 0; i < 120; ++i) {
        field.engine->frame(1.f / 60.f);
        glFinish();
        submit.push_back(r.stats().submitMs);
        drawCalls = std::max(drawCalls, r.stats().drawCalls);
        instances = r.stats().instances;
    }
    std::sort(submit.begin(), submit.end());
    const double median = submit[submit.size() / 2];
    std::printf("props drawn: %d of %d (+ terrain)\n", instances - 1, kProps);
    std::printf("BENCH draw calls for 2000 static props: %d calls (target <= 150) %s\n", drawCalls,
                drawCalls <= 150 ? "met" : "missed");
    std::printf("BENCH CPU time to submit a frame: %.3f ms (target <= 2) %s\n", median,
                median <= 2.0 ? "met" : "missed");
    return 0;
}
