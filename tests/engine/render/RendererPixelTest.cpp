#include "RenderFixture.h"

#include "engine/render/ShaderProgram.h"

#include "engine/core/Object.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Draw2D.h"
#include "engine/render/HeightField.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialEffect.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

#include <cstring>
#include <filesystem>

using namespace eng;

namespace {

// Lays one screen-space quad over the frame every GUI pass.
struct Overlay : Behaviour {
    Rect rect;
    Vec4 color{1};
    void onGui() override { Draw2D::rect(rect, color); }
};

// The row (from the bottom) where a bright horizontal bar crosses column x, or -1.
int barRow(const Image& img, int x) {
    int best = -1, bestLum = 0;
    for (int y = 0; y < img.height; ++y) {
        int lum = img.at(x, y)[0];
        if (lum > bestLum) {
            bestLum = lum;
            best = y;
        }
    }
    return bestLum > 128 ? best : -1;
}

} // namespace

TEST_F(RenderFixture, RedCubeInFrontOfTheCameraMakesTheCentrePixelRed) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    frame();
    Image img = shot();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    EXPECT_THAT(px(img, 1, 1), ColorNear(Vec4(0, 0, 0, 1), 0.02f)); // the corner sees past the cube
}

TEST_F(RenderFixture, LitCubeFacingTheLightIsBrighterThanInShade) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1), ShaderKind::Lit);
    auto& light = scene->createObject("Sun").addComponent<Light>();
    light.color = Vec3(1);
    light.transform().setForward(Vec3(0, 0, 1)); // shining along +Z onto the face the camera sees
    frame();
    const Vec4 lit = centre();
    light.transform().setForward(Vec3(0, 0, -1)); // now from behind the cube
    frame();
    const Vec4 shaded = centre();
    EXPECT_GT(lit.x, 0.9f);
    EXPECT_LT(lit.y, 0.1f);
    EXPECT_LT(shaded.x, lit.x - 0.3f);
    EXPECT_GT(shaded.x, 0.f); // ambient keeps the shade from going black
}

TEST_F(RenderFixture, FullScreenImageAtAlphaOneCoversTheView) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    auto& overlay = scene->createObject("Overlay").addComponent<Overlay>();
    overlay.rect = {0, 0, float(kW), float(kH)};
    overlay.color = Vec4(0, 0, 1, 1);
    frame();
    Image img = shot();
    ASSERT_FALSE(img.empty());
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7)
            EXPECT_THAT(px(img, x, y), ColorNear(Vec4(0, 0, 1, 1), 0.01f)) << x << "," << y;
    EXPECT_TRUE(Draw2D::quads().empty()); // the list is cleared once drawn

    overlay.color = Vec4(0, 0, 1, 0.5f); // half cover lets the cube show through
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0.5f, 0, 0.5f, 1), 0.03f));
}

TEST_F(RenderFixture, BarrelDistortionKeepsTheCentreAndBendsTheEdges) {
    Camera& cam = makeCamera();
    // A wide white bar across the upper part of the view, and a grey cube in the middle.
    Object& bar = scene->createObject("Bar");
    bar.transform().setPosition(Vec3(0, 3.f, 10));
    bar.addComponent<MeshRenderer>(Mesh::share(Mesh::box(Vec3(100, 0.4f, 0.1f))),
                                   Material::create(ShaderKind::Unlit, Vec4(1)));
    makeCube(Vec3(0, 0, 5), Vec4(0.5f, 0.5f, 0.5f, 1));
    frame();
    Image plain = shot();
    auto& lens = cam.object().addComponent<LensDistortion>();
    lens.setIntensity(0.5f);
    frame();
    Image bent = shot();
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(bent.empty());

    EXPECT_THAT(px(bent, kW / 2, kH / 2), ColorNear(px(plain, kW / 2, kH / 2), 0.01f));
    const int side = kW / 6; // near the edge, inside what the bent view still shows
    const int plainMid = barRow(plain, kW / 2), plainEdge = barRow(plain, side);
    const int bentMid = barRow(bent, kW / 2), bentEdge = barRow(bent, side);
    ASSERT_GE(plainMid, 0);
    ASSERT_GE(bentMid, 0);
    ASSERT_GE(bentEdge, 0);
    EXPECT_NEAR(plainEdge, plainMid, 1); // straight without the effect
    EXPECT_LT(bentEdge, bentMid - 1);    // bowed: its ends bend towards the centre line

    // A graphics setting without lens distortion draws the view flat, as it was without the effect.
    RenderSettings::Quality q = RenderSettings::quality();
    q.lensDistortion = false;
    RenderSettings::setQuality(q);
    frame();
    const Image flat = shot();
    EXPECT_EQ(barRow(flat, side), plainEdge);
    EXPECT_EQ(renderer->stats().drawCalls, 2) << "the bar and the cube, no effect pass";
    q.lensDistortion = true;
    RenderSettings::setQuality(q);
    frame();
    EXPECT_EQ(barRow(shot(), side), bentEdge);

    lens.setEnabled(false);
    frame();
    EXPECT_EQ(barRow(shot(), side), plainEdge);
}

TEST_F(RenderFixture, ADrawClipLimitsTheDrawnPixelsAndKeepsTheView) {
    Camera& cam = makeCamera();
    cam.backgroundColor = Vec4(0, 0, 1, 1);
    // A white wall filling the view, with a red cube in front of it.
    Object& wall = scene->createObject("Wall");
    wall.transform().setPosition(Vec3(0, 0, 20));
    wall.addComponent<MeshRenderer>(Mesh::share(Mesh::box(Vec3(200, 200, 0.1f))),
                                    Material::create(ShaderKind::Unlit, Vec4(1)));
    makeCube(Vec3(0.8f, 0.3f, 6), Vec4(1, 0, 0, 1));
    auto& lens = cam.object().addComponent<LensDistortion>();
    lens.setIntensity(0.5f);
    lens.setScale(0.8f); // shows beyond the view's edge as black
    for (bool bent : {false, true}) {
        SCOPED_TRACE(bent ? "with a lens distortion" : "plain");
        lens.setEnabled(bent);
        cam.clearDrawClip();
        frame();
        const Image whole = shot();
        cam.setDrawClip(Rect{16, 8, 32, 32});
        frame();
        const Image clipped = shot();
        ASSERT_FALSE(whole.empty());
        ASSERT_FALSE(clipped.empty());
        int outsideDrawn = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= 16 && x < 48 && y >= 8 && y < 40;
                if (inside)
                    ASSERT_THAT(px(clipped, x, y), ColorNear(px(whole, x, y), 0.01f)) << x << "," << y;
                else
                    outsideDrawn += px(clipped, x, y) != Vec4(0, 0, 0, 1);
            }
        if (bent)
            EXPECT_GT(outsideDrawn, 0) << "the lens reads from beyond the clip, so that is drawn too";
        else
            EXPECT_EQ(outsideDrawn, 0);
    }
}

TEST_F(RenderFixture, FacetedAndSmoothMeshesAreLitAlikeAndBackFacesByTheirOwnSide) {
    makeCamera();
    auto& light = scene->createObject("Sun").addComponent<Light>();
    light.color = Vec3(1);
    light.transform().setForward(Vec3(0.3f, -0.2f, 1.f)); // from behind the camera, a little from the left
    // A faceted box (light per corner) and a one-triangle-normal panel seen from behind, drawn two-sided.
    MeshRenderer& box = makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1), ShaderKind::Lit);
    Mesh smooth = Mesh::box();
    smooth.vertices[0].normal = glm::normalize(smooth.vertices[0].normal + Vec3(0.001f, 0.002f, 0.003f));
    smooth.markChanged();
    ASSERT_TRUE(box.mesh->faceted());
    ASSERT_FALSE(smooth.faceted());
    frame();
    const Vec4 faceted = centre();
    box.mesh = Mesh::share(smooth);
    frame();
    EXPECT_THAT(centre(), ColorNear(faceted, 0.01f)) << "per corner or per pixel, one face has one light";

    box.object().setActive(false);
    Mesh panel = Mesh::plane(4.f, 4.f);
    Object& p = scene->createObject("Panel");
    p.transform().setPosition(Vec3(0, 0, 5));
    p.transform().setRotation(math::euler(90.f, 0, 0)); // its front faces away from the camera
    auto mat = Material::create(ShaderKind::Lit, Vec4(1, 0, 0, 1));
    mat->cull = CullMode::Off;
    p.addComponent<MeshRenderer>(Mesh::share(panel), mat);
    frame();
    const Vec4 back = centre();
    light.transform().setForward(Vec3(0.3f, -0.2f, -1.f)); // now onto its front, away from the camera
    frame();
    EXPECT_GT(back.x, centre().x + 0.3f) << "the side the camera sees is lit from the camera's side";
}

TEST_F(RenderFixture, AScaledDownViewIsStretchedToTheScreenUnderASharpOverlay) {
    makeCamera();
    makeCube(Vec3(0, 0, 2.5f), Vec4(1, 0, 0, 1)); // large enough that blurred edges count little
    auto& line = scene->createObject("Line").addComponent<Overlay>();
    line.rect = {21, 0, 1, float(kH)}; // one pixel wide
    line.color = Vec4(1);
    auto redPixels = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += px(img, x, y).x > 0.5f && px(img, x, y).y < 0.5f;
        return n;
    };
    frame();
    const Image full = shot();
    renderer->setRenderScale(0.5f);
    frame();
    const Image half = shot();
    ASSERT_FALSE(full.empty());
    ASSERT_EQ(half.width, kW) << "the picture keeps the screen's size";
    EXPECT_THAT(px(half, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    EXPECT_NEAR(redPixels(half), redPixels(full), redPixels(full) * 0.2) << "the same view, stretched";
    for (int y : {3, kH / 2, kH - 4}) {
        EXPECT_THAT(px(half, 21, y), ColorNear(Vec4(1), 0.01f));
        EXPECT_LT(px(half, 20, y).y, 0.5f) << "the 2D layer is drawn at the screen's resolution";
        EXPECT_LT(px(half, 22, y).y, 0.5f);
    }
    renderer->setRenderScale(0.1f);
    EXPECT_FLOAT_EQ(renderer->renderScale(), 0.5f);
    renderer->setRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(renderer->renderScale(), 1.f);
}

TEST_F(RenderFixture, AnAlphaCutoffDropsOnlyTheMaterialsThatAskForIt) {
    makeCamera().backgroundColor = Vec4(0, 0, 1, 1);
    MeshRenderer& cut = makeCube(Vec3(-1.2f, 0, 5), Vec4(1, 0, 0, 0));
    cut.materials[0]->alphaCutoff = 0.5f;         // transparent pixels dropped
    makeCube(Vec3(1.2f, 0, 5), Vec4(0, 1, 0, 0)); // no cutoff: an opaque material ignores its alpha
    frame();
    const Image img = shot();
    ASSERT_FALSE(img.empty());
    EXPECT_THAT(px(img, kW / 2 - 10, kH / 2), ColorNear(Vec4(0, 0, 1, 1), 0.02f));
    EXPECT_THAT(px(img, kW / 2 + 10, kH / 2), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    cut.materials[0]->setColor(Vec4(1, 0, 0, 1));
    frame();
    EXPECT_THAT(px(shot(), kW / 2 - 10, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

TEST_F(RenderFixture, DisabledCameraDrawsNothing) {
    Camera& cam = makeCamera();
    cam.backgroundColor = Vec4(0, 1, 0, 1);
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    cam.setEnabled(false);
    frame();
    Image img = shot();
    for (int y = 0; y < kH; y += 5)
        for (int x = 0; x < kW; x += 5)
            EXPECT_THAT(px(img, x, y), ColorNear(Vec4(0, 0, 0, 1), 0.01f));
    cam.object().setActive(false);
    cam.setEnabled(true);
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 0, 0, 1), 0.01f)); // an inactive object's camera neither
}

TEST_F(RenderFixture, CamerasDrawByDepthIntoTheirViewports) {
    Camera& a = makeCamera("A");
    a.backgroundColor = Vec4(0, 1, 0, 1);
    Camera& b = makeCamera("B");
    b.backgroundColor = Vec4(0, 0, 1, 1);
    b.setViewport({0.5f, 0, 0.5f, 1});
    struct Case {
        float depthA, depthB;
        Vec4 left, right;
    };
    const Case cases[] = {{0, 1, {0, 1, 0, 1}, {0, 0, 1, 1}},  // B over the right half
                          {1, 0, {0, 1, 0, 1}, {0, 1, 0, 1}}}; // A drawn last covers everything
    for (const Case& c : cases) {
        a.depth = c.depthA;
        b.depth = c.depthB;
        frame();
        Image img = shot();
        EXPECT_THAT(px(img, 5, kH / 2), ColorNear(c.left, 0.01f)) << c.depthA;
        EXPECT_THAT(px(img, kW - 5, kH / 2), ColorNear(c.right, 0.01f)) << c.depthA;
    }
}

TEST_F(RenderFixture, CullingMaskHidesLayers) {
    Camera& cam = makeCamera();
    MeshRenderer& cube = makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    cube.object().setLayer(8);
    cam.cullingMask = ~(1u << 8);
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 0, 0, 1), 0.01f));
    cam.cullingMask = 1u << 8;
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

TEST_F(RenderFixture, SkyClearIsBlueAboveAndDarkerBelowTheHorizon) {
    Camera& cam = makeCamera();
    cam.clearFlags = CameraClear::Sky;
    cam.setFieldOfView(90);
    frame();
    Image img = shot();
    const Vec4 top = px(img, kW / 2, kH - 1), bottom = px(img, kW / 2, 0);
    const RenderSettings& env = RenderSettings::defaults();
    EXPECT_GT(top.z, top.x); // a blue sky
    EXPECT_NEAR(bottom.x, env.skyGround.x, 0.15f);
    EXPECT_GT(top.z, bottom.z);
}

TEST_F(RenderFixture, FogTurnsFarThingsToTheFogColour) {
    makeCamera();
    auto& env = scene->createObject("Env").addComponent<RenderSettings>();
    env.fogMode = FogMode::Linear;
    env.fogColor = Vec3(0, 1, 0);
    env.fogStart = 1;
    env.fogEnd = 20;
    MeshRenderer& cube = makeCube(Vec3(0, 0, 3), Vec4(1, 0, 0, 1));
    frame();
    const Vec4 nearCube = centre();
    cube.transform().setPosition(Vec3(0, 0, 30));
    cube.transform().setLocalScale(Vec3(10));
    frame();
    EXPECT_GT(nearCube.x, 0.8f);
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
}

TEST_F(RenderFixture, TransparentMaterialBlendsOverWhatIsBehind) {
    makeCamera();
    makeCube(Vec3(0, 0, 8), Vec4(0, 0, 1, 1));
    MeshRenderer& glass = makeCube(Vec3(0, 0, 4), Vec4(1, 0, 0, 0.5f));
    glass.material()->blend = BlendMode::Alpha;
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0.5f, 0, 0.5f, 1), 0.03f));
}

TEST_F(RenderFixture, TextureOffsetChangedAtRunTimeMovesThePicture) {
    makeCamera();
    // Two bands, red then blue across x; the quad fills the view.
    auto tex =
        ProceduralTextures::texture(ProceduralTextures::stripes(8, 8, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1), 1));
    tex->filter = Texture::Filter::Nearest;
    auto mat = Material::create(ShaderKind::Unlit);
    mat->setMainTexture(tex);
    Object& q = scene->createObject("Quad");
    q.transform().setPosition(Vec3(0, 0, 2));
    q.transform().setEulerAngles(Vec3(-90, 0, 0)); // the plane's +Y turned towards the camera
    q.addComponent<MeshRenderer>(Mesh::share(Mesh::plane(10, 10)), mat);
    frame();
    Image before = shot();
    mat->setTextureOffset(Material::mainTex(), Vec2(0.5f, 0));
    frame();
    Image after = shot();
    const Vec4 leftBefore = px(before, kW / 2 - 4, kH / 2), leftAfter = px(after, kW / 2 - 4, kH / 2);
    EXPECT_THAT(leftBefore, ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    EXPECT_THAT(leftAfter, ColorNear(Vec4(0, 0, 1, 1), 0.02f));
}

TEST_F(RenderFixture, ColorCorrectionRampGivesTheInfraredLook) {
    Camera& cam = makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 1, 1, 1)); // white: the hottest end of the ramp
    auto& ir = cam.object().addComponent<ColorCorrection>();
    ir.setLuminanceRamp(ColorCorrection::infraredRamp());
    frame();
    Image img = shot();
    const Vec3 hot = ColorCorrection::infraredRamp().back().color,
               cold = ColorCorrection::infraredRamp().front().color;
    EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(Vec4(hot, 1), 0.02f));
    EXPECT_THAT(px(img, 1, 1), ColorNear(Vec4(cold, 1), 0.02f)); // black background maps to the cold end
    // Curves: red pulled to zero turns the white cube cyan.
    ir.setCurves({{0, 0}, {1, 0}}, {}, {});
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 1, 1), 0.02f));
}

TEST_F(RenderFixture, MaterialEffectCoversByItsFade) {
    Camera& cam = makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(0, 0, 1, 1));
    auto& blood = cam.object().addComponent<MaterialEffect>();
    blood.material = Material::create(ShaderKind::Unlit, Vec4(1, 0, 0, 1));
    static const Name fade("_fade");
    struct Case {
        float fade;
        Vec4 expected;
    };
    for (const Case& c : {Case{0.f, {0, 0, 1, 1}}, Case{1.f, {1, 0, 0, 1}}, Case{0.5f, {0.5f, 0, 0.5f, 1}}}) {
        blood.material->setFloat(fade, c.fade);
        frame();
        EXPECT_THAT(centre(), ColorNear(c.expected, 0.03f)) << c.fade;
    }
}

TEST_F(RenderFixture, ParticlesAndLinesAreDrawn) {
    makeCamera();
    auto& ps = scene->createObject("Puff").addComponent<ParticleSystem>();
    ps.transform().setPosition(Vec3(0, 0, 5));
    ps.rateOverTime = 0;
    ps.startSpeed = {0, 0};
    ps.startSize = {2, 2};
    ps.startColor = ps.startColor2 = Vec4(0, 1, 0, 1);
    ps.material = Material::create(ShaderKind::Unlit);
    ps.material->blend = BlendMode::Alpha;
    ps.emit(1);
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    ps.clear();

    auto& line = scene->createObject("Line").addComponent<LineRenderer>();
    line.positions = {Vec3(-5, 0, 5), Vec3(5, 0, 5)};
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = line.endColor = Vec4(1, 1, 0, 1);
    frame();
    Image img = shot();
    EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(Vec4(1, 1, 0, 1), 0.02f));
    EXPECT_THAT(px(img, kW / 2, kH - 2), ColorNear(Vec4(0, 0, 0, 1), 0.02f));
}

TEST_F(RenderFixture, EqualMeshesAreDrawnInOneInstancedCall) {
    makeCamera().setClipPlanes(0.1f, 500.f);
    auto red = Material::create(ShaderKind::Unlit, Vec4(1, 0, 0, 1));
    auto blue = Material::create(ShaderKind::Unlit, Vec4(0, 0, 1, 1));
    for (int i = 0; i < 60; ++i) {
        Object& o = scene->createObject("Prop");
        o.transform().setPosition(Vec3(float(i % 10) - 4.5f, float(i / 10) - 2.5f, 20));
        o.transform().setLocalScale(Vec3(0.5f));
        o.addComponent<MeshRenderer>(cube(), i % 2 ? red : blue);
    }
    frame();
    EXPECT_EQ(renderer->stats().batches, 2);
    EXPECT_EQ(renderer->stats().instances, 60);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(RenderFixture, ScreenshotIsAPngFile) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    const std::string path = (std::filesystem::temp_directory_path() / "longshot_render_shot.png").string();
    std::filesystem::remove(path);
    renderer->requestScreenshot(path);
    frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    unsigned char sig[8] = {};
    ASSERT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::filesystem::remove(path);
}

TEST_F(RenderFixture, LostContextDrawsNothingUntilRestored) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    frame();
    renderer->contextLost();
    EXPECT_FALSE(renderer->hasContext());
    frame(3); // must not touch GL at all
    EXPECT_TRUE(shot().empty());
    EXPECT_FALSE(renderer->saveScreenshot("/tmp/longshot_never_written.png"));
    ASSERT_TRUE(renderer->contextRestored());
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.02f)); // meshes uploaded again
}

TEST(RendererWithoutContext, RunsFramesAndDrawsNothing) {
    Log::setEcho(false);
    Engine engine;
    Scene& s = engine.resetScene();
    Renderer& r = engine.addSystem(std::make_unique<Renderer>());
    s.createObject("Camera").addComponent<Camera>();
    Draw2D::rect({0, 0, 10, 10}, Vec4(1));
    engine.runFrames(2, 1.f / 60);
    EXPECT_FALSE(r.hasContext());
    EXPECT_TRUE(r.readPixels().empty());
    EXPECT_TRUE(Draw2D::quads().empty());
    EXPECT_FALSE(r.saveScreenshot("/tmp/longshot_never_written.png"));
    EXPECT_TRUE(Log::contains("nothing has been drawn"));
}

namespace {
// Pixels between the red of the test's cube and the black around it: what smoothing blends.
int countBlends(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            n += img.at(x, y)[0] > 20 && img.at(x, y)[0] < 235;
    return n;
}
} // namespace

TEST_F(RenderFixture, MultisamplingSmoothsEdgesAndKeepsEverythingElse) {
    Camera& cam = makeCamera();
    MeshRenderer& cube = makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    cube.transform().setEulerAngles(Vec3(0, 0, 30)); // slanted edges
    frame();
    const int hard = countBlends(shot());
    renderer->setMsaaSamples(4);
    frame();
    Image smooth = shot();
    EXPECT_EQ(hard, 0); // without it an edge pixel is all cube or all background
    EXPECT_GT(countBlends(smooth), 10);
    EXPECT_THAT(px(smooth, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    // Effects read the resolved picture and write back into the multisampled one.
    auto& cc = cam.object().addComponent<ColorCorrection>();
    cc.setCurves({{0, 0}, {1, 0}}, {}, {});
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 0, 0, 1), 0.02f));
}

// Edge smoothing blends the stairs of a slanted edge and nothing else: straight edges, flat colour and the
// background keep their pixels. With multisampling on, multisampling alone smooths.
TEST_F(RenderFixture, EdgeSmoothingBlendsSlantedEdgesAndKeepsEverythingElse) {
    makeCamera();
    MeshRenderer& cube = makeCube(Vec3(0, 0, 2.5f), Vec4(1, 0, 0, 1));
    auto drawn = [&](bool smooth) {
        renderer->setEdgeSmoothing(smooth);
        frame();
        return shot();
    };
    const Image square = drawn(false), squareSmoothed = drawn(true);
    ASSERT_FALSE(square.empty());
    int x0 = kW, x1 = -1, y0 = kH, y1 = -1; // the square's box
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (square.at(x, y)[0] > 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_GT(x1 - x0, kW / 4);
    ASSERT_GT(y1 - y0, kH / 4);
    // Its sides, away from the corners (where the edge turns, within the blend's reach of four pixels),
    // keep every pixel; so does all else.
    int kept = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool corner = (std::abs(x - x0) <= 5 || std::abs(x - x1) <= 5) &&
                                (std::abs(y - y0) <= 5 || std::abs(y - y1) <= 5);
            if (corner) continue;
            EXPECT_EQ(std::memcmp(square.at(x, y), squareSmoothed.at(x, y), 3), 0) << x << "," << y;
            ++kept;
        }
    EXPECT_GT(kept, kW * kH * 3 / 4);

    cube.transform().setEulerAngles(Vec3(0, 0, 30)); // slanted edges
    const Image hard = drawn(false), smooth = drawn(true);
    EXPECT_EQ(countBlends(hard), 0);
    EXPECT_GT(countBlends(smooth), 10);
    int changed = 0;
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            if (std::memcmp(hard.at(x, y), smooth.at(x, y), 3) == 0) continue;
            ++changed;
            bool edge = false; // only a pixel with both colours around it changes
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge |= (hard.at(x + dx, y + dy)[0] > 128) != (hard.at(x, y)[0] > 128);
            EXPECT_TRUE(edge) << x << "," << y;
        }
    EXPECT_GT(changed, 10);
    EXPECT_THAT(px(smooth, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.f));
    EXPECT_THAT(px(smooth, 0, 0), ColorNear(Vec4(0, 0, 0, 1), 0.f));

    renderer->setMsaaSamples(4);
    const Image both = drawn(true), multisampled = drawn(false);
    EXPECT_GT(countBlends(multisampled), 10);
    EXPECT_EQ(both.rgba, multisampled.rgba);
    // The blend runs along the edges: it strays from what multisampling covers by about as much as the
    // stairs do, where a blend across them (y taken the wrong way up) strays half as far again.
    auto distance = [&](const Image& a) {
        long d = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i)
            d += std::abs(int(a.rgba[i]) - int(multisampled.rgba[i]));
        return d;
    };
    EXPECT_LT(distance(smooth), distance(hard) * 5 / 4);
}

// The programs few frames need cost a software driver about a megabyte each: edge smoothing's is built when
// it is switched on, and the material overlay's only for a world whose cameras carry one (on its first
// frame, switched on or not), so it draws when it is switched on with no compile in the middle of play.
TEST_F(RenderFixture, RarelyUsedProgramsAreBuiltOnlyForWhatUsesThem) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(0, 0, 1, 1));
    frame(2);
    const uint64_t before = ShaderProgram::compiles();
    frame(3);
    EXPECT_EQ(ShaderProgram::compiles(), before); // no camera carries an overlay
    renderer->setEdgeSmoothing(true);
    EXPECT_EQ(ShaderProgram::compiles(), before + 1); // at once, not on a level's first frame
    renderer->setEdgeSmoothing(false);
    renderer->setEdgeSmoothing(true);
    frame();
    EXPECT_EQ(ShaderProgram::compiles(), before + 1); // once
    renderer->setEdgeSmoothing(false);

    Scene& next = engine.resetScene();
    scene = &next;
    Camera& cam = makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(0, 0, 1, 1));
    auto& blood = cam.object().addComponent<MaterialEffect>();
    blood.material = Material::create(ShaderKind::Unlit, Vec4(1, 0, 0, 1));
    blood.setEnabled(false);
    frame();
    EXPECT_EQ(ShaderProgram::compiles(), before + 2); // ahead, on the world's first frame
    static const Name fade("_fade");
    blood.material->setFloat(fade, 1.f);
    blood.setEnabled(true);
    frame();
    EXPECT_EQ(ShaderProgram::compiles(), before + 2);
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.03f));
}

namespace {
// A lit grey wall filling the view two metres ahead, facing the camera.
MeshRenderer& wall(Scene& s, std::shared_ptr<Material> m) {
    Object& o = s.createObject("Wall");
    o.transform().setPosition(Vec3(0, 0, 2));
    o.transform().setEulerAngles(Vec3(-90, 0, 0));
    return o.addComponent<MeshRenderer>(Mesh::share(Mesh::plane(20, 20, 8, 8)), std::move(m));
}
float lum(const Vec4& c) { return c.x + c.y + c.z; }
} // namespace

TEST_F(RenderFixture, PointAndSpotLightsLightWhatIsInTheirReach) {
    makeCamera();
    auto& env = scene->createObject("Env").addComponent<RenderSettings>();
    env.ambientSky = env.ambientGround = Vec3(0.1f);
    env.fogMode = FogMode::Off;
    wall(*scene, Material::create(ShaderKind::Lit, Vec4(1)));
    frame();
    const float dark = lum(centre());

    auto& lamp = scene->createObject("Lamp").addComponent<Light>();
    lamp.type = LightType::Point;
    lamp.setRange(3.f);
    lamp.setIntensity(2.f);
    lamp.transform().setPosition(Vec3(0, 0, 1)); // a metre in front of the wall's middle
    frame();
    Image lit = shot();
    EXPECT_GT(lum(px(lit, kW / 2, kH / 2)), dark + 1.f);
    EXPECT_LT(lum(px(lit, 0, 0)), lum(px(lit, kW / 2, kH / 2)) - 0.5f); // fades towards the edge of its range

    lamp.type = LightType::Spot;
    lamp.setSpotAngle(20.f);
    lamp.transform().setForward(Vec3(0, 0, 1));
    frame();
    Image spot = shot();
    EXPECT_GT(lum(px(spot, kW / 2, kH / 2)), dark + 1.f);
    EXPECT_NEAR(lum(px(spot, kW / 2 + 20, kH / 2)), dark, 0.05f); // outside the cone

    lamp.setEnabled(false);
    frame();
    EXPECT_NEAR(lum(centre()), dark, 0.02f);
}

TEST_F(RenderFixture, BumpMapTiltsTheLighting) {
    makeCamera();
    auto& sun = scene->createObject("Sun").addComponent<Light>();
    sun.transform().setForward(Vec3(0, 0, 1)); // straight onto the wall
    auto mat = Material::create(ShaderKind::Lit, Vec4(0.5f, 0.5f, 0.5f, 1));
    wall(*scene, mat);
    frame();
    const float flat = lum(centre());
    // Every texel's normal leans 45 degrees sideways: the wall turns away from the light.
    Image tilted(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tilted.set(x, y, uint8_t(218), uint8_t(128), uint8_t(218));
    mat->setTexture(Material::bumpMap(), Texture::create(tilted));
    frame();
    const float bumped = lum(centre());
    EXPECT_LT(bumped, flat - 0.1f);
    mat->setTexture(Material::bumpMap(), nullptr);
    frame();
    EXPECT_NEAR(lum(centre()), flat, 0.01f);
}

TEST_F(RenderFixture, FollowsTheScreenSize) {
    makeCamera();
    makeCube(Vec3(0, 0, 5), Vec4(1, 0, 0, 1));
    Screen::setSize(40, 30);
    frame();
    Image img = shot();
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(img.height, 30);
    EXPECT_THAT(px(img, 20, 15), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

TEST_F(RenderFixture, DrawsTheRenderWorldItIsGiven) {
    makeCamera().backgroundColor = Vec4(0, 0, 1, 1); // the running scene: blue
    Scene other(5, "Other");
    auto& cam = other.createObject("Camera").addComponent<Camera>();
    cam.clearFlags = CameraClear::SolidColor;
    cam.backgroundColor = Vec4(0, 1, 0, 1);
    other.createObject("Cube")
        .addComponent<MeshRenderer>(cube(), Material::create(ShaderKind::Unlit, Vec4(1, 0, 0, 1)))
        .transform()
        .setPosition(Vec3(0, 0, 5));
    struct Case {
        const RenderWorld* world;
        Vec4 centre, corner;
    };
    const Case cases[] = {{&other.system<RenderWorld>(), Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1)},
                          {nullptr, Vec4(0, 0, 0, 1), Vec4(0, 0, 0, 1)}, // no world: the cleared frame
                          {scene->findSystem<RenderWorld>(), Vec4(0, 0, 1, 1), Vec4(0, 0, 1, 1)}};
    for (const Case& c : cases) {
        renderer->render(c.world);
        renderer->endFrame();
        Image img = shot();
        ASSERT_FALSE(img.empty());
        EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(c.centre, 0.02f));
        EXPECT_THAT(px(img, 1, 1), ColorNear(c.corner, 0.02f));
    }
    EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_F(RenderFixture, TheSkyFillsOnlyWhatTheOpaqueThingsLeaveOpen) {
    Camera& cam = makeCamera();
    cam.clearFlags = CameraClear::Sky;
    makeCube(Vec3(0, 0, 3), Vec4(1, 0, 0, 1));
    frame();
    Image img = shot();
    EXPECT_THAT(px(img, kW / 2, kH / 2), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
    const Vec4 top = px(img, kW / 2, kH - 1);
    EXPECT_GT(top.z, top.x);                   // sky above the cube
    EXPECT_EQ(renderer->stats().drawCalls, 2); // the cube and the sky
}

TEST_F(RenderFixture, CamerasUnderAFullScreenOneAreNotDrawn) {
    Camera& below = makeCamera("Below");
    below.clearFlags = CameraClear::Sky;
    makeCube(Vec3(0, 0, 3), Vec4(1, 0, 0, 1));
    Camera& above = makeCamera("Above");
    above.depth = 1;
    above.backgroundColor = Vec4(0, 0, 1, 1);
    above.cullingMask = 0; // draws nothing but its colour
    frame();
    EXPECT_EQ(renderer->stats().cameras, 1);
    EXPECT_EQ(renderer->stats().hiddenCameras, 1);
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 0, 1, 1), 0.02f));

    // Covering half the screen, the one above leaves the one below showing: both draw.
    above.setViewport({0.5f, 0, 0.5f, 1});
    frame();
    EXPECT_EQ(renderer->stats().cameras, 2);
    EXPECT_EQ(renderer->stats().hiddenCameras, 0);
    const Image half = shot();
    EXPECT_GT(px(half, kW / 4, kH / 2).x, 0.3f); // the sky of the one below, neither black nor blue
    EXPECT_THAT(px(half, kW * 3 / 4, kH / 2), ColorNear(Vec4(0, 0, 1, 1), 0.02f));
    // Clearing depth only, it lays its things over the one below, which must draw.
    above.setViewport({0, 0, 1, 1});
    above.clearFlags = CameraClear::DepthOnly;
    frame();
    EXPECT_EQ(renderer->stats().cameras, 2);
    EXPECT_THAT(centre(), ColorNear(Vec4(1, 0, 0, 1), 0.02f));
}

// The compiler is let go once a frame passes without a compile; a material that needs a new program
// afterwards still draws as it should, and the compiler goes again after that.
TEST_F(RenderFixture, ProgramsCompiledAfterTheCompilerWasReleasedDrawAsBefore) {
    makeCamera();
    makeCube(Vec3(-1.2f, 0, 5), Vec4(1, 0, 0, 1));
    frame(3);
    const int first = renderer->compilerReleases();
    EXPECT_GE(first, 1);
    frame(70);
    EXPECT_EQ(renderer->compilerReleases(), first); // nothing compiled, nothing to let go

    const uint64_t compiles = ShaderProgram::compiles();
    auto& fresh = makeCube(Vec3(0, 0, 5), Vec4(0, 1, 0, 1));
    fresh.materials[0]->vertexColors = false; // a feature set no program was built for yet
    frame();
    EXPECT_GT(ShaderProgram::compiles(), compiles);
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    frame(2);
    EXPECT_EQ(renderer->compilerReleases(), first + 1);
}

// A world's first frame builds the programs of everything in it, in view or not, and of the materials it
// was told to expect, and lets the compiler go at once: what comes into view or is spawned later draws
// without a compile in the middle of play.
TEST_F(RenderFixture, AWorldsProgramsAreBuiltOnItsFirstFrameForWhatIsOutOfViewAndExpected) {
    makeCamera();
    auto& behind = makeCube(Vec3(0, 0, -5), Vec4(0, 1, 0, 1));
    behind.materials[0]->vertexColors = false; // a feature set of its own
    auto expected = Material::create(ShaderKind::Unlit, Vec4(0, 0, 1, 1));
    expected->alphaCutoff = 0.5f; // and another
    scene->system<RenderWorld>().expect(expected);
    const uint64_t compiles = ShaderProgram::compiles();
    frame();
    EXPECT_EQ(ShaderProgram::compiles(), compiles + 2);
    EXPECT_EQ(renderer->compilerReleases(), 1); // released within the frame that built them

    behind.transform().setPosition(Vec3(-0.6f, 0, 3)); // comes into view
    auto& spawned = makeCube(Vec3(0.6f, 0, 3), Vec4(1));
    spawned.setMaterial(expected); // spawned with the expected material
    frame(3);
    EXPECT_EQ(ShaderProgram::compiles(), compiles + 2); // nothing more to build
    EXPECT_EQ(renderer->compilerReleases(), 1);
    const Image img = shot();
    EXPECT_THAT(px(img, kW / 4, kH / 2), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    EXPECT_THAT(px(img, kW * 3 / 4, kH / 2), ColorNear(Vec4(0, 0, 1, 1), 0.02f));
}

// A picture edited after its upload stays unpacked while it may change again, and waits packed once it has
// stayed as it is for a while; either way it draws what it holds.
TEST_F(RenderFixture, AnEditedPictureIsPackedOnceItHasStayedAsItIs) {
    makeCamera();
    auto tex = Texture::create(Image(256, 256, 0xFF0000FFu), "edited");
    auto& cube = makeCube(Vec3(0, 0, 3), Vec4(1));
    cube.materials[0]->setMainTexture(tex);
    frame(2);
    EXPECT_TRUE(tex->pixelsPacked()); // a fresh picture packs at its upload, and drawing leaves it packed
    Image& img = tex->editImage();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.set(x, y, 0, 255, 0, 255);
    tex->markChanged();
    frame(60);
    EXPECT_FALSE(tex->pixelsPacked());
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    frame(100);
    EXPECT_TRUE(tex->pixelsPacked());
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
    tex->markChanged(); // uploaded again from the packed pixels
    frame();
    EXPECT_THAT(centre(), ColorNear(Vec4(0, 1, 0, 1), 0.02f));
}

// A mesh with a source lets its arrays go once the GPU holds them: what is drawn and counted stays the same,
// and a lost context builds it again from the source and draws the same pixels. A mesh without one keeps
// its arrays.
TEST_F(RenderFixture, AMeshWithASourceIsDrawnTheSameWithoutItsArrays) {
    makeCamera();
    auto& sun = scene->createObject("Sun").addComponent<Light>();
    sun.color = Vec3(1);
    sun.transform().setForward(Vec3(0.3f, -0.6f, 1.f));
    int built = 0;
    auto twoBoxes = [&built] {
        ++built;
        MeshBuilder b;
        b.add(Mesh::box(), Vec3(-0.8f, 0.7f, 0), math::euler(20, 30, 0), Vec3(1), Vec4(1), 0);
        b.add(Mesh::box(), Vec3(0.8f, 0.7f, 0), math::euler(-10, 45, 0), Vec3(1), Vec4(1), 1);
        return b.build(true);
    };
    auto boxes = Mesh::share(twoBoxes());
    boxes->setSource(twoBoxes);
    const Mesh boxesBefore = *boxes;
    Object& pair = scene->createObject("Pair");
    pair.transform().setPosition(Vec3(0, 0, 5));
    auto& two = pair.addComponent<MeshRenderer>(boxes, Material::create(ShaderKind::Lit, Vec4(1, 0, 0, 1)));
    two.materials.push_back(Material::create(ShaderKind::Lit, Vec4(0, 1, 0, 1)));
    HeightFieldSettings hs;
    hs.sizeX = hs.sizeZ = 40;
    hs.cells = 8;
    hs.height = 3;
    Object& groundObject = scene->createObject("Ground");
    groundObject.transform().setPosition(Vec3(0, -4, 20));
    auto ground = Mesh::share(HeightField::fromNoise(hs).toMesh());
    ground->cells.clear(); // drawn whole (the chunks a camera culls have a test of their own)
    const Mesh groundBefore = *ground;
    groundObject.addComponent<MeshRenderer>(ground, Material::create(ShaderKind::Lit, Vec4(1)));
    MeshRenderer& plain = makeCube(Vec3(0, -0.6f, 4), Vec4(0, 0, 1, 1));
    built = 0;

    frame();
    const Image first = shot();
    ASSERT_FALSE(first.empty());
    const long triangles = renderer->stats().triangles;
    EXPECT_EQ(triangles, boxesBefore.triangleCount() + groundBefore.triangleCount() + 12);
    EXPECT_EQ(built, 0);
    for (const auto& [m, before] :
         {std::pair{boxes.get(), &boxesBefore}, std::pair{ground.get(), &groundBefore}}) {
        EXPECT_FALSE(m->hasArrays());
        EXPECT_EQ(m->vertices.capacity() + m->indices.capacity(), 0u);
        EXPECT_EQ(m->triangleCount(), before->triangleCount());
        EXPECT_EQ(m->bounds().min, before->bounds().min);
        EXPECT_EQ(m->bounds().max, before->bounds().max);
        EXPECT_TRUE(m->faceted()) << "the per-corner light of a faceted mesh";
        ASSERT_EQ(m->subMeshCount(), before->subMeshCount());
        for (int i = 0; i < m->subMeshCount(); ++i)
            EXPECT_EQ(m->subMesh(i).count, before->subMesh(i).count);
    }
    EXPECT_TRUE(plain.mesh->hasArrays());
    EXPECT_FALSE(plain.mesh->vertices.empty());
    // Red, green, blue and the ground are all in view.
    int red = 0, green = 0, blue = 0, lowRowsLit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = first.at(x, y);
            red += p[0] > 2 * (p[1] + p[2]) + 20;
            green += p[1] > 2 * (p[0] + p[2]) + 20;
            blue += p[2] > 2 * (p[0] + p[1]) + 20;
            lowRowsLit += y < kH / 6 && p[0] + p[1] + p[2] > 60;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
    EXPECT_GT(blue, 10);
    EXPECT_GT(lowRowsLit, kW);

    frame();
    EXPECT_EQ(shot().rgba, first.rgba) << "drawn from what the GPU holds";
    EXPECT_EQ(renderer->stats().triangles, triangles);
    EXPECT_EQ(built, 0);

    renderer->contextLost();
    frame();
    ASSERT_TRUE(renderer->contextRestored());
    frame();
    EXPECT_EQ(shot().rgba, first.rgba) << "built again from the sources after the lost context";
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(boxes->hasArrays()) << "and released again once uploaded";
    EXPECT_FALSE(ground->hasArrays());
    ground->restoreArrays();
    ASSERT_EQ(ground->vertices.size(), groundBefore.vertices.size());
    EXPECT_EQ(ground->indices, groundBefore.indices);
    EXPECT_EQ(std::memcmp(ground->vertices.data(), groundBefore.vertices.data(),
                          ground->vertices.size() * sizeof(Vertex)),
              0);
}

// A ground drawn chunk by chunk (only the chunks in view, gathered from its index buffer) looks exactly as
// the whole ground does, with its arrays released too.
TEST_F(RenderFixture, AChunkedGroundDrawsOnlyTheChunksInViewAndLooksTheSame) {
    Camera& cam = makeCamera();
    cam.transform().setPosition(Vec3(10, 6, -30));
    cam.transform().setRotation(math::euler(15, 20, 0));
    auto& sun = scene->createObject("Sun").addComponent<Light>();
    sun.color = Vec3(1);
    sun.transform().setForward(Vec3(0.3f, -0.6f, 1.f));
    HeightFieldSettings hs;
    hs.sizeX = hs.sizeZ = 160;
    hs.cells = 64;
    hs.height = 8;
    auto ground = Mesh::share(HeightField::fromNoise(hs).toMesh());
    ASSERT_EQ(ground->cells.size(), 64u);
    scene->createObject("Ground").addComponent<MeshRenderer>(ground,
                                                             Material::create(ShaderKind::Lit, Vec4(1)));
    frame();
    const Image chunked = shot();
    const long drawn = renderer->stats().triangles;
    EXPECT_FALSE(ground->hasArrays());
    ground->cells.clear();
    frame();
    const Image whole = shot();
    EXPECT_EQ(renderer->stats().triangles, ground->triangleCount());
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, ground->triangleCount() / 2) << "the chunks behind and beside the view are left out";
    ASSERT_EQ(chunked.width, whole.width);
    ASSERT_EQ(chunked.height, whole.height);
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            EXPECT_EQ(std::memcmp(chunked.at(x, y), whole.at(x, y), 4), 0) << x << ", " << y;
            lit += chunked.at(x, y)[1] > 40;
        }
    EXPECT_GT(lit, kW * kH / 4) << "the ground fills much of the view";
}
