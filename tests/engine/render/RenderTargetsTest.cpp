#include "RenderFixture.h"

#include "engine/core/Object.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/MaterialEffect.h"

using namespace eng;

namespace {

// Up to three effects whose results stack visibly on a white cube: red pulled out, then green, then half
// covered in red.
void addEffects(Camera& cam, int count) {
    if (count >= 1) cam.object().addComponent<ColorCorrection>().setCurves({{0, 0}, {1, 0}}, {}, {});
    if (count >= 2) cam.object().addComponent<ColorCorrection>().setCurves({}, {{0, 0}, {1, 0}}, {});
    if (count >= 3) {
        auto& over = cam.object().addComponent<MaterialEffect>();
        over.material = Material::create(ShaderKind::Unlit, Vec4(1, 0, 0, 1));
        static const Name fade("_fade");
        over.material->setFloat(fade, 0.5f);
    }
}

Vec4 expectedAfter(int effects) {
    switch (effects) {
    case 0:
        return {1, 1, 1, 1};
    case 1:
        return {0, 1, 1, 1};
    case 2:
        return {0, 0, 1, 1};
    default:
        return {0.5f, 0, 0.5f, 1};
    }
}

} // namespace

TEST_F(RenderFixture, FrameKeepsDepthOnlyWhenTheViewIsDrawnStraightIntoIt) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    frame();
    Renderer::TargetMemory plain = renderer->targetMemory();
    EXPECT_TRUE(plain.frameDepth);
    EXPECT_FALSE(plain.multisampled);
    EXPECT_EQ(plain.scratchTargets, 0); // no effect, no scratch
    EXPECT_EQ(plain.bytes, long(kW) * kH * 4 * 2);

    renderer->setMsaaSamples(4);
    frame();
    Renderer::TargetMemory ms = renderer->targetMemory();
    ASSERT_TRUE(ms.multisampled) << "no multisampling on this GL";
    EXPECT_FALSE(ms.frameDepth); // depth lives in the multisampled target only
    EXPECT_EQ(ms.scratchTargets, 0);
    EXPECT_EQ(ms.bytes, long(kW) * kH * 4 * (1 + 4 * 2));
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

// Each chain of effects gives the same picture with and without multisampling, over the whole screen and
// over part of it, with only the scratch targets the chain needs, sized to the camera's rectangle.
TEST_F(RenderFixture, EffectChainsUseOnlyTheScratchTargetsTheyNeed) {
    struct Case {
        int samples, effects;
        bool halfView;
        int scratch; // with multisampling the resolve target holds the first copy
        float scale = 1.f;
    };
    const Case cases[] = {{0, 1, false, 1},       {0, 2, false, 2},     {0, 3, false, 2},
                          {4, 1, false, 0},       {4, 2, false, 1},     {4, 3, false, 1},
                          {0, 2, true, 2},        {4, 3, true, 1},      {0, 1, false, 1, 0.5f},
                          {0, 3, false, 2, 0.5f}, {4, 2, true, 1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "samples " << c.samples << ", effects " << c.effects
                                          << (c.halfView ? ", right half" : "") << ", scale " << c.scale);
        engine.resetScene();
        scene = &engine.scene();
        renderer->setMsaaSamples(0); // remade targets: nothing left from the case before
        renderer->setRenderScale(1.f);
        frame();
        renderer->setMsaaSamples(c.samples);
        renderer->setRenderScale(c.scale);
        Camera& under = makeCamera("Under");
        under.backgroundColor = Vec4(0, 1, 0, 1);
        under.depth = 0;
        Camera& cam = makeCamera();
        cam.depth = 1;
        if (c.halfView) cam.setViewport({0.5f, 0, 0.5f, 1});
        makeCube(Vec3(0, 0, 5), Vec4(1));
        addEffects(cam, c.effects);
        frame(2);
        Image img = shot();
        ASSERT_FALSE(img.empty());
        const int cx = c.halfView ? kW * 3 / 4 : kW / 2;
        EXPECT_THAT(px(img, cx, kH / 2), ColorNear(expectedAfter(c.effects), 0.03f));
        if (c.halfView) EXPECT_THAT(px(img, 3, kH / 2), ColorNear(Vec4(0, 1, 0, 1), 0.01f)); // left untouched
        const Renderer::TargetMemory m = renderer->targetMemory();
        EXPECT_EQ(m.scratchTargets, c.scratch);
        // The screen's frame, the view's targets with depth in the one drawn in, and the scratch targets.
        const long vw = std::lround(kW * c.scale), vh = std::lround(kH * c.scale);
        const long screen = long(kW) * kH * 4, view = vw * vh * 4;
        long targets = screen;
        if (c.samples) targets += view * 4 * 2;
        if (c.scale < 1.f) targets += view;
        if (!c.samples) targets += c.scale < 1.f ? view : screen; // depth
        EXPECT_EQ(m.frameDepth, !c.samples && c.scale == 1.f);
        const long scratchSize = (c.halfView ? vw / 2 : vw) * vh * 4;
        EXPECT_EQ(m.bytes, targets + c.scratch * scratchSize);
    }
}

TEST_F(RenderFixture, ScratchTargetsGoWhenNoEffectHasUsedThemForAWhile) {
    Camera& cam = makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1));
    addEffects(cam, 2);
    frame();
    EXPECT_EQ(renderer->targetMemory().scratchTargets, 2);
    for (ColorCorrection* e : cam.object().getComponents<ColorCorrection>())
        e->setEnabled(false);
    frame(100);
    EXPECT_EQ(renderer->targetMemory().scratchTargets, 2); // a short break keeps them
    frame(250);
    EXPECT_EQ(renderer->targetMemory().scratchTargets, 0);
    EXPECT_THAT(centre(), ColorNear(Vec4(1), 0.02f));
    for (ColorCorrection* e : cam.object().getComponents<ColorCorrection>())
        e->setEnabled(true);
    frame();
    EXPECT_EQ(renderer->targetMemory().scratchTargets, 2);
    EXPECT_THAT(centre(), ColorNear(expectedAfter(2), 0.03f));
}

// A camera that draws only part of its view copies only those pixels (with what a lens reads around them
// and a ring of one pixel for filtering), and shows inside them what it shows without the clip.
TEST_F(RenderFixture, ScratchTargetsHoldOnlyTheDrawnPixels) {
    Camera& cam = makeCamera();
    makeCube(Vec3(0.5f, 0.2f, 4), Vec4(1));
    addEffects(cam, 2);
    auto& lens = cam.object().addComponent<LensDistortion>();
    lens.setIntensity(0.4f);
    const Rect clip{16, 8, 32, 32};
    for (int samples : {0, 4}) {
        SCOPED_TRACE(::testing::Message() << "samples " << samples);
        renderer->setMsaaSamples(samples);
        for (bool withLens : {false, true}) {
            SCOPED_TRACE(withLens ? "with a lens" : "colour only");
            lens.setEnabled(withLens);
            cam.clearDrawClip();
            frame();
            const Image whole = shot();
            cam.setDrawClip(clip);
            frame(2); // the first frame still has the scratch targets of the whole view
            const Image clipped = shot();
            ASSERT_FALSE(clipped.empty());
            for (int y = 8; y < 40; ++y)
                for (int x = 16; x < 48; ++x)
                    ASSERT_THAT(px(clipped, x, y), ColorNear(px(whole, x, y), 0.01f)) << x << "," << y;
            if (!withLens) {
                EXPECT_THAT(px(clipped, 2, 2), ColorNear(Vec4(0, 0, 0, 1), 0.01f)); // not drawn
                const Renderer::TargetMemory m = renderer->targetMemory();
                EXPECT_EQ(m.scratchTargets, samples ? 1 : 2);
                const long frameAndView = samples ? long(kW) * kH * 4 * (1 + 4 * 2) : long(kW) * kH * 4 * 2;
                EXPECT_EQ(m.bytes,
                          frameAndView + m.scratchTargets * 34L * 34 * 4); // and a ring for filtering
            }
        }
    }
}
