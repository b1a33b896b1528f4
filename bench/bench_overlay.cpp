// The 2D layer's fill on Mesa's software rasteriser: a scope's ring and reticle over a 1280 x 720 frame,
// drawn as the queue cuts them, against the same pictures with no texel left clear, which nothing can cut
// and so costs what blending the whole quads does.
#include "BenchReport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/OverlayQueue.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace eng;

namespace {

// Clear inside a circle of 0.86 of its half size, a soft dark rim, black beyond: the scope's ring.
Image ring() {
    Image img(256, 256, 0x000000FFu);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const float dx = (float(x) + 0.5f) / 128.f - 1.f, dy = (float(y) + 0.5f) / 128.f - 1.f;
            const float a = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.86f) / 0.1f, 0.f, 1.f);
            img.set(x, y, 0, 0, 0, uint8_t(a * 255.f));
        }
    return img;
}

// The same picture with every texel's alpha at least 1.
Image noneClear(Image img) {
    for (size_t i = 3; i < img.rgba.size(); i += 4)
        img.rgba[i] = std::max<uint8_t>(img.rgba[i], 1);
    return img;
}

struct Scope {
    std::shared_ptr<Texture> ring, reticle;
};

void addScope(const Scope& s) {
    Draw2D::Quad q;
    q.texture = s.ring;
    q.rect = {280, 0, 720, 720};
    Draw2D::add(q);
    q.texture = s.reticle;
    q.rect = {290, 10, 700, 700};
    Draw2D::add(q);
}

// The median time of a frame that draws only the 2D layer, the rasteriser's work included.
double frameMs(Renderer& r, const Scope* scope) {
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        if (scope) addScope(*scope);
        const auto t0 = std::chrono::steady_clock::now();
        r.render();
        r.endFrame();
        glFinish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        Draw2D::clear();
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main() {
    Log::setEcho(false);
    Screen::setSize(1280, 720);
    Engine engine;
    Scene& s = engine.resetScene("Bench");
    Renderer& r = engine.addSystem(Renderer::offscreen());
    if (!r.hasContext()) {
        std::printf("BENCH overlay: no GL context on this machine\n");
        return 1;
    }
    s.createObject("Camera").addComponent<Camera>();
    engine.runFrames(2, 1.f / 60.f);

    const Image reticle = ProceduralTextures::reticle(512, Vec4(0.02f, 0.02f, 0.02f, 1),
                                                      ProceduralTextures::Reticle::Duplex, 3.f);
    const Scope cut{Texture::create(ring(), "ring"), Texture::create(reticle, "reticle")};
    const Scope whole{Texture::create(noneClear(ring()), "ring"),
                      Texture::create(noneClear(reticle), "reticle")};
    for (int i = 0; i < 20; ++i) // uploads, and the rasteriser's threads warmed up
        frameMs(r, i % 2 ? &cut : &whole);

    // Alternated, so a machine whose speed drifts treats both alike.
    std::vector<double> none, cutMs, wholeMs;
    for (int round = 0; round < 9; ++round) {
        none.push_back(frameMs(r, nullptr));
        cutMs.push_back(frameMs(r, &cut));
        wholeMs.push_back(frameMs(r, &whole));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double base = median(none), c = median(cutMs) - base, w = median(wholeMs) - base;
    OverlayQueue q;
    addScope(cut);
    q.build(Draw2D::quads());
    Draw2D::clear();
    std::printf("frame without the scope: %.3f ms; the cut scope draws %zu quads in %zu runs\n", base,
                q.vertices.size() / 6, q.runs.size());
    std::printf("scope ring and reticle, blended whole: %.3f ms a frame\n", w);
    benchReport("scope ring and reticle, cut to what they show", c, "ms a frame", "<=", 0.9 * w);
    return 0;
}
