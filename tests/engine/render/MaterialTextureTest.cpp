/*
 * Checks material properties, generated pictures and the maths of two image effects by calling
 * them directly and reading values back, without drawing anything. Pictures are judged from single
 * texels or from counts over texels, and the effects from points and colours worked out by hand.
 * The three test groups share one fixture that empties the log before each test. A test that
 * counts or looks for log lines therefore sees only what its own calls wrote.
 */
#include "engine/core/Log.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Material.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace eng;

namespace {
// Brings a texel's four bytes into the 0 to 1 range. Bytes 0 and 255 come out as exactly 0 and 1,
// so pure colours can be compared with EXPECT_EQ, while 128 would give about 0.502.
Vec4 at(const Image& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return Vec4(p[0], p[1], p[2], p[3]) / 255.f;
}
class QuietTest : public ::testing::Test {
  protected:
    // The log is shared by all tests in the process. Without the clear, lines left by an earlier
    // test would be counted in Log::count and could satisfy Log::contains.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
};
using MaterialTest = QuietTest;
using ProceduralTexturesTest = QuietTest;
using ImageEffectMathTest = QuietTest;
} // namespace

TEST_F(MaterialTest, TextureSlotsKeepTheirOwnOffsetAndTiling) {
    Material m(ShaderKind::Lit);
    auto tex = Texture::create(Image(2, 2));
    m.setMainTexture(tex);
    // One slot gets only an offset and the other only a scale, so a value leaking between slots or
    // between the two properties shows up in the defaults checked below.
    m.setTextureOffset("_MainTex", Vec2(0.25f, 0.5f));
    m.setTextureScale("_BumpMap", Vec2(4, 4));
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.texture("_MainTex"), tex);
    // Giving a slot a scale does not give it a texture.
    EXPECT_EQ(m.texture("_BumpMap"), nullptr);
    EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0.25f, 0.5f));
    EXPECT_EQ(m.textureScale("_MainTex"), Vec2(1));
    EXPECT_EQ(m.textureScale("_BumpMap"), Vec2(4));
    EXPECT_EQ(m.textureOffset("_BumpMap"), Vec2(0));
    m.setTextureOffset("_MainTex", Vec2(3.5f, -2.f)); // run-time scrolling keeps the value as given
    EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(3.5f, -2.f));
}

TEST_F(MaterialTest, NonFiniteValuesAreRefusedWithALogLine) {
    Material m(ShaderKind::Unlit, Vec4(0.5f));
    const float nan = std::nanf("");
    m.setColor(Vec4(nan, 0, 0, 1));
    m.setTextureOffset("_MainTex", Vec2(nan, 0));
    // One bad component is enough to refuse the whole vector: the finite 1 is not taken either,
    // and the scale stays (1, 1).
    m.setTextureScale("_MainTex", Vec2(INFINITY, 1));
    m.setFloat("_fade", nan);
    EXPECT_EQ(m.color(), Vec4(0.5f));
    EXPECT_EQ(m.textureOffset("_MainTex"), Vec2(0));
    EXPECT_EQ(m.textureScale("_MainTex"), Vec2(1));
    EXPECT_FALSE(m.hasFloat("_fade"));
    // Four setters were given a bad value, and each leaves one line.
    EXPECT_EQ(Log::count("refused"), 4);
}

TEST_F(MaterialTest, NamedFloatsAndTransparency) {
    Material m;
    // The second argument is the answer for a name that was not set. Once set, the latest value
    // wins.
    EXPECT_FLOAT_EQ(m.getFloat("_fade", 0.7f), 0.7f);
    m.setFloat("_fade", 0.25f);
    m.setFloat("_fade", 0.5f);
    EXPECT_FLOAT_EQ(m.getFloat("_fade"), 0.5f);
    EXPECT_FALSE(m.transparent());
    m.blend = BlendMode::Additive;
    EXPECT_TRUE(m.transparent());
}

TEST_F(ProceduralTexturesTest, StripesAlternateTheGivenCount) {
    Image img = ProceduralTextures::stripes(64, 4, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1), 4);
    int changes = 0;
    // Four pairs make 8 bands of 64 / 8 = 8 texels, which have 7 borders between them. Red is 255
    // in one colour and 0 in the other, so each border counts once.
    for (int x = 1; x < 64; ++x)
        changes += img.at(x, 0)[0] != img.at(x - 1, 0)[0];
    EXPECT_EQ(changes, 7); // four pairs of bands
    EXPECT_EQ(at(img, 0, 0), Vec4(1, 0, 0, 1));
    EXPECT_EQ(at(img, 63, 3), Vec4(0, 0, 1, 1));
    // With black and white and hard edges red could only be 0 or 255; a value between 30 and 225
    // proves that the last argument blends the borders.
    Image soft = ProceduralTextures::stripes(64, 4, Vec4(0, 0, 0, 1), Vec4(1), 2, false, 1.f);
    bool between = false;
    for (int x = 0; x < 64; ++x)
        between |= soft.at(x, 0)[0] > 30 && soft.at(x, 0)[0] < 225;
    EXPECT_TRUE(between);
    // Turned bands change along y: rows 0 and 63 lie in the first and last of 8 bands, which have
    // different colours, while a single row keeps one colour.
    Image horizontal = ProceduralTextures::stripes(4, 64, Vec4(1, 0, 0, 1), Vec4(0, 0, 1, 1), 4, true);
    EXPECT_NE(horizontal.at(0, 0)[0], horizontal.at(0, 63)[0]);
    EXPECT_EQ(horizontal.at(0, 0)[0], horizontal.at(3, 0)[0]);
}

TEST_F(ProceduralTexturesTest, SpotsAreRepeatableForASeed) {
    auto make = [](uint32_t seed) {
        return ProceduralTextures::spots(32, 32, Vec4(0, 0, 0, 1), Vec4(1), 6, 2, 4, seed);
    };
    Image a = make(7), b = make(7), c = make(8);
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, c.rgba);
    int lit = 0;
    // Four bytes a texel, so this reads red only. The limits rule out an empty picture and one
    // where spots cover half of the 1024 texels or more.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        lit += a.rgba[i] > 128;
    EXPECT_GT(lit, 20);
    EXPECT_LT(lit, 32 * 32 / 2);
}

TEST_F(ProceduralTexturesTest, NoiseGradientsAndChecker) {
    Image n = ProceduralTextures::noise(32, 32, Vec4(0, 0, 0, 1), Vec4(1), 4, 3, 5);
    // Starting from the wrong ends lets the first texel set both values.
    uint8_t lo = 255, hi = 0;
    for (size_t i = 0; i < n.rgba.size(); i += 4) {
        lo = std::min(lo, n.rgba[i]);
        hi = std::max(hi, n.rgba[i]);
    }
    EXPECT_GT(hi - lo, 40);
    Image g = ProceduralTextures::gradient(2, 16, Vec4(0, 0, 0, 1), Vec4(1));
    EXPECT_EQ(g.at(0, 0)[0], 0);
    EXPECT_EQ(g.at(0, 15)[0], 255); // row 0 is the bottom
    // Only alpha fades here. An even width has no texel exactly in the middle, so the limits leave
    // some room instead of asking for 255 and 0.
    Image r = ProceduralTextures::radialGradient(16, Vec4(1), Vec4(1, 1, 1, 0));
    EXPECT_GT(r.at(8, 8)[3], 240);
    EXPECT_LT(r.at(0, 0)[3], 10);
    // Cells are two texels wide: (2, 0) is in the next cell and differs, (2, 2) is in the diagonal
    // one and matches.
    Image c = ProceduralTextures::checker(4, 4, Vec4(0, 0, 0, 1), Vec4(1), 2);
    EXPECT_NE(c.at(0, 0)[0], c.at(2, 0)[0]);
    EXPECT_EQ(c.at(0, 0)[0], c.at(2, 2)[0]);
    // Sizes below one are raised to one texel, so the picture is never empty.
    Image tiny = ProceduralTextures::noise(-3, 0, Vec4(0), Vec4(1));
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.height, 1);
}

TEST_F(ProceduralTexturesTest, ReticlesCrossTheCentreAndLeaveTheRimClear) {
    using R = ProceduralTextures::Reticle;
    for (R style : {R::Crosshair, R::Duplex, R::MilDot, R::Dot, R::Circle}) {
        Image img = ProceduralTextures::reticle(64, Vec4(0, 0, 0, 1), style, 2.f);
        EXPECT_GT(img.at(32, 32)[3], 128) << int(style);
        EXPECT_EQ(img.at(0, 0)[3], 0) << int(style);   // corners are outside the lens
        // This texel is 22 left of and 18 above the middle, about 28 away. That is inside the
        // radius of 32, so it must be clear because no line, dot or ring passes there.
        EXPECT_EQ(img.at(10, 50)[3], 0) << int(style); // off the lines
    }
    // The duplex posts are thicker towards the rim than at the centre.
    Image d = ProceduralTextures::reticle(64, Vec4(1), R::Duplex, 2.f);
    // Counts the opaque texels of one row, which gives the thickness of the vertical line. Row 58
    // is 26 from the middle and row 36 only 4.
    auto width = [&](int y) {
        int n = 0;
        for (int x = 0; x < 64; ++x)
            n += d.at(x, y)[3] > 128;
        return n;
    };
    EXPECT_GT(width(58), width(36));
}

TEST_F(ProceduralTexturesTest, NormalMapOfAFlatPictureIsFlat) {
    Image flat(8, 8, 0x808080FFu);
    Image n = ProceduralTextures::normalMap(flat);
    // A normal of (0, 0, 1) is stored as n * 0.5 + 0.5: zero becomes 127.5, rounded to 128, and
    // one becomes 255.
    EXPECT_EQ(n.at(3, 3)[0], 128);
    EXPECT_EQ(n.at(3, 3)[1], 128);
    EXPECT_EQ(n.at(3, 3)[2], 255);
    Image ramp = ProceduralTextures::gradient(8, 8, Vec4(0, 0, 0, 1), Vec4(1), false);
    EXPECT_LT(ProceduralTextures::normalMap(ramp).at(3, 3)[0],
              128); // rising to the right tilts the normal left
}

TEST_F(ImageEffectMathTest, LensDistortionKeepsItsCentreAndPushesOutwards) {
    LensDistortion lens;
    lens.setIntensity(0.4f);
    EXPECT_EQ(lens.sourcePoint(Vec2(0.5f)), Vec2(0.5f));
    Vec2 edge = lens.sourcePoint(Vec2(0.9f, 0.5f));
    EXPECT_GT(edge.x, 0.9f); // barrel: the edge samples from further out
    // The shift runs along the line to the centre, so a point level with the centre keeps its y.
    EXPECT_FLOAT_EQ(edge.y, 0.5f);
    lens.setIntensity(-0.4f);
    EXPECT_LT(lens.sourcePoint(Vec2(0.9f, 0.5f)).x, 0.9f);
    // Too large an intensity is limited to 1, whereas a scale of zero is logged and reads back as
    // 1.
    lens.setIntensity(7.f);
    EXPECT_FLOAT_EQ(lens.intensity(), 1.f);
    lens.setScale(0.f);
    EXPECT_FLOAT_EQ(lens.scale(), 1.f);
    EXPECT_TRUE(Log::contains("scale"));
}

TEST_F(ImageEffectMathTest, LensDistortionSourceRectCoversEveryPointTheOutputReads) {
    LensDistortion lens;
    // Centred on the image, since 0.3 + 0.4 / 2 and 0.2 + 0.6 / 2 are both 0.5.
    const Rect out{0.3f, 0.2f, 0.4f, 0.6f};
    for (float k : {0.4f, -0.4f, 1.f}) {
        lens.setIntensity(k);
        const Rect src = lens.sourceRect(out);
        for (float u = 0.f; u <= 1.f; u += 0.05f)
            for (float v = 0.f; v <= 1.f; v += 0.05f) {
                // The source rectangle is limited to the image, so the points must be clamped the
                // same way before comparing. The 1e-5 slack is for rounding.
                const Vec2 s = glm::clamp(lens.sourcePoint(Vec2(out.x + u * out.w, out.y + v * out.h)),
                                          Vec2(0), Vec2(1));
                EXPECT_GE(s.x, src.x - 1e-5f) << k;
                EXPECT_LE(s.x, src.x + src.w + 1e-5f) << k;
                EXPECT_GE(s.y, src.y - 1e-5f) << k;
                EXPECT_LE(s.y, src.y + src.h + 1e-5f) << k;
            }
        // The left side at 0.3 is left of the centre, so outwards means a smaller x.
        if (k > 0.f)
            EXPECT_LT(src.x, out.x) << "a barrel reads from beyond the rectangle";
        else
            EXPECT_GT(src.x, out.x) << "a pincushion reads from within it";
    }
    lens.setIntensity(1.f);
    const Rect whole = lens.sourceRect({0, 0, 1, 1});
    EXPECT_FLOAT_EQ(whole.x, 0.f); // clamped to the image
    EXPECT_FLOAT_EQ(whole.x + whole.w, 1.f);
}

TEST_F(ImageEffectMathTest, ColorCorrectionCurvesRampAndSaturation) {
    ColorCorrection cc;
    EXPECT_EQ(cc.apply(Vec3(0.2f, 0.4f, 0.6f)), Vec3(0.2f, 0.4f, 0.6f)); // no curves: unchanged
    cc.setCurves({{0, 1}, {1, 0}}, {}, {{0, 0}, {0.5f, 1}});             // red inverted, blue doubled
    // Red 0.2 on the falling curve gives 0.8, green has no points and stays 0.4, and blue 0.3 on a
    // curve reaching 1 at 0.5 gives 0.6.
    Vec3 c = cc.apply(Vec3(0.2f, 0.4f, 0.3f));
    EXPECT_NEAR(c.x, 0.8f, 1e-5f);
    EXPECT_NEAR(c.y, 0.4f, 1e-5f);
    EXPECT_NEAR(c.z, 0.6f, 1e-5f);
    cc.setSaturation(0.f);
    c = cc.apply(Vec3(1, 0, 0));
    EXPECT_NEAR(c.x, c.y, 1e-5f);
    cc.setSaturation(1.f);
    // Setting a ramp also switches the mode. White then takes the ramp's last colour and black its
    // first.
    cc.setLuminanceRamp(ColorCorrection::infraredRamp());
    EXPECT_EQ(cc.mode(), ColorCorrection::Mode::LuminanceRamp);
    const auto ramp = ColorCorrection::infraredRamp();
    Vec3 hot = cc.apply(Vec3(1)), cold = cc.apply(Vec3(0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(hot[k], ramp.back().color[k], 1e-5f);
        EXPECT_NEAR(cold[k], ramp.front().color[k], 1e-5f);
    }
    // The look-up texture holds the same values the maths gives.
    auto lut = cc.lookup();
    ASSERT_EQ(lut->width(), 256);
    // The last of 256 texels stands for an input of 1. Its colour is stored in bytes, hence the
    // tolerance of one step.
    EXPECT_NEAR(lut->image().at(255, 0)[0] / 255.f, ramp.back().color.x, 1.f / 255.f);
    // Copied before the ramp changes, because lookup() may hand back the same texture object again
    // with a higher revision.
    const uint64_t rev = lut->revision();
    cc.setLuminanceRamp({{0, Vec3(1, 0, 0)}});
    EXPECT_GT(cc.lookup()->revision(), rev);
    cc.setSaturation(-1.f);
    EXPECT_FLOAT_EQ(cc.saturation(), 1.f);
}
