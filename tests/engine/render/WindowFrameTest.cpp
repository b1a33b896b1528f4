// On a window the renderer draws the frame in the window's own framebuffer: the pictures must be the same as
// those drawn in a frame target of its own, at every graphics setting's target layout, with image effects
// reading the view back, and the 2D layer on top.
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Draw2D.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PngFile.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace eng;

namespace {

class WindowFrameTest : public HeadlessFixture {
  protected:
    static constexpr int kW = 96, kH = 64;

    void SetUp() override {
        // The GL driver stays loaded for the rest of the process (a context that is never closed), so the
        // leak checker can still name the driver's own allocations when the window's copy is unloaded.
        static OffscreenContext* keepDriverLoaded = OffscreenContext::create().release();
        (void)keepDriverLoaded;
        window = Window::open("window frame test", kW, kH);
        if (!window) GTEST_SKIP() << "no window on this machine (SDL's offscreen video driver gives one)";
        renderer = std::make_unique<Renderer>(*window);
        ASSERT_TRUE(renderer->hasContext());
    }

    void TearDown() override { // the renderer's GL objects go while the window's context still exists
        renderer.reset();
        window.reset();
    }

    void buildScene(bool withEffects) {
        Scene& scene = engine.scene();
        Object& camObject = scene.createObject("Camera");
        auto& cam = camObject.addComponent<Camera>();
        cam.clearFlags = CameraClear::SolidColor;
        cam.backgroundColor = Vec4(0.1f, 0.2f, 0.3f, 1);
        if (withEffects) {
            camObject.addComponent<ColorCorrection>().setCurves({{0, 0}, {1, 0.5f}}, {}, {});
            camObject.addComponent<LensDistortion>().setIntensity(0.4f);
        }
        for (int i = 0; i < 3; ++i) { // overlapping boxes: depth decides what shows
            Object& o = scene.createObject("Box");
            o.transform().setPosition(Vec3(float(i) * 0.6f - 0.6f, float(i) * 0.2f - 0.2f, 4.f + float(i)));
            o.transform().setLocalRotation(
                glm::angleAxis(0.5f * float(i + 1), glm::normalize(Vec3(1, 1, 0))));
            o.addComponent<MeshRenderer>(
                Mesh::share(Mesh::box()),
                Material::create(ShaderKind::Unlit, Vec4(1.f, 0.3f * float(i), 0.2f, 1)));
        }
        step();
    }

    // One frame drawn and shown, its picture as written just before it was shown.
    Png drawn(const std::string& name) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("longshot_" + name + ".png")).string();
        std::filesystem::remove(path);
        renderer->render(engine.scene().findSystem<RenderWorld>());
        Draw2D::rect(Rect{8, 8, 20, 12}, Vec4(1, 1, 1, 0.5f)); // the 2D layer, blended over the view
        renderer->requestScreenshot(path);
        renderer->endFrame();
        Png p = loadPng(path);
        std::filesystem::remove(path);
        return p;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

} // namespace

TEST_F(WindowFrameTest, WindowFramebufferShowsWhatAFrameTargetShows) {
    struct Case {
        const char* name;
        int samples;
        bool smooth;
        float scale;
        bool effects;
        long windowTargetBytes; // the renderer's own targets when it draws in the window
    };
    const long screen = long(kW) * kH * 4, view = 72L * 48 * 4;
    const Case cases[] = {
        {"mid", 0, false, 1.f, false, 0},             // everything straight into the window
        {"mid with effects", 0, false, 1.f, true, 0}, // plus scratch targets, counted apart
        {"low", 0, false, 0.75f, false, view * 2},    // a smaller view with depth, stretched into the window
        {"smoothed", 0, true, 1.f, false, screen},    // the view in the window, a copy smoothed back in
        {"smoothed with effects", 0, true, 1.f, true, screen}, // the copy is the effects' first target too
        {"smaller view smoothed", 0, true, 0.75f, false, view * 2},   // smoothed from the view's own target
        {"multisampled", 4, false, 1.f, false, screen * (4 * 2 + 1)}, // resolved, then copied in
        {"multisampled with effects", 4, false, 1.f, true, screen * (4 * 2 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.resetScene();
        buildScene(c.effects);
        renderer->setMsaaSamples(c.samples);
        renderer->setEdgeSmoothing(c.smooth);
        renderer->setRenderScale(c.scale);

        renderer->setDrawToWindow(false);
        drawn("own");
        const Png own = drawn("own");
        renderer->setDrawToWindow(true);
        drawn("window");
        const Png inWindow = drawn("window");

        ASSERT_EQ(own.w, kW);
        ASSERT_EQ(own.h, kH);
        ASSERT_EQ(inWindow.w, kW);
        ASSERT_EQ(inWindow.h, kH);
        int differ = 0, maxDiff = 0;
        for (size_t i = 0; i < own.rgba.size(); i += 4)
            for (size_t k = 0; k < 3; ++k) {
                const int d = std::abs(int(own.rgba[i + k]) - int(inWindow.rgba[i + k]));
                maxDiff = std::max(maxDiff, d);
                differ += d > 1;
            }
        EXPECT_EQ(differ, 0) << "largest difference " << maxDiff;
        int boxes = 0; // the pictures hold the boxes, not only the background
        for (size_t i = 0; i < inWindow.rgba.size(); i += 4)
            boxes += inWindow.rgba[i] > 120;
        EXPECT_GT(boxes, kW * kH / 12); // smoothed edges blend some of their pixels below the mark

        const Renderer::TargetMemory m = renderer->targetMemory();
        const long scratch = long(m.scratchTargets) * screen; // effects copy the whole view
        EXPECT_EQ(m.bytes - scratch, c.windowTargetBytes);
        // What the window showed can't be read back afterwards; a frame of the renderer's own can.
        EXPECT_TRUE(renderer->readPixels().empty());
        renderer->setDrawToWindow(false);
        drawn("own");
        EXPECT_FALSE(renderer->readPixels().empty());
    }
}
