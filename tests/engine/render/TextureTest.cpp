#include "RenderFixture.h"

#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using namespace eng;

namespace {

uint32_t hash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352du;
    v ^= v >> 15;
    v *= 0x846ca68bu;
    return v ^ (v >> 16);
}

Image picture(int w, int h, const std::function<uint32_t(int, int)>& rgbaAt) {
    Image img(w, h, 0u);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgbaAt(x, y);
            img.set(x, y, uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        }
    return img;
}

// Flat areas beside blocks of noise, with repeats of two and three pixels where runs start and stop.
uint32_t mixed(int x, int y) {
    if (x < 100) return y < 50 ? 0u : 0xFF8000FFu;
    if (x < 110) return (x / 2) % 2 ? 0x10203040u : 0x50607080u;
    if (x < 122) return (x / 3) % 2 ? 0x11111111u : 0x22222222u;
    if (x < 200) return y % 2 ? 0u : 0xFFFFFFFFu;
    return hash(uint32_t(x * 7919 + y));
}

// Lays a texture over the whole screen every GUI pass.
struct ShowPicture : Behaviour {
    std::shared_ptr<Texture> texture;
    Rect rect;
    void onGui() override {
        Draw2D::Quad q;
        q.rect = rect;
        q.texture = texture;
        Draw2D::add(q);
    }
};

} // namespace

TEST(TexturePixels, PackedPicturesReadBackExactly) {
    struct Case {
        const char* name;
        int w, h;
        std::function<uint32_t(int, int)> at;
        bool packs;
    };
    const Case cases[] = {
        {"one colour", 512, 512, [](int, int) { return 0u; }, true},
        {"mixed, odd width", 257, 131, mixed, true},
        {"noise", 256, 256, [](int x, int y) { return hash(uint32_t(x + y * 256)); }, false},
        {"96 x 96", 96, 96, [](int, int) { return 0u; }, true},
        {"small", 64, 64, [](int, int) { return 0xFFFFFFFFu; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image original = picture(c.w, c.h, c.at);
        auto t = Texture::create(original);
        EXPECT_EQ(t->packPixels(), c.packs);
        EXPECT_EQ(t->pixelsPacked(), c.packs);
        EXPECT_EQ(t->width(), c.w);
        EXPECT_EQ(t->height(), c.h);
        EXPECT_FALSE(t->empty());
        if (c.packs) EXPECT_LE(t->pixelBytes() * 2, original.rgba.size());
        Texture copy(*t); // a copy carries the packed pixels
        EXPECT_EQ(t->image().rgba, original.rgba);
        EXPECT_FALSE(t->pixelsPacked()); // read: unpacked for good
        EXPECT_EQ(copy.image().rgba, original.rgba);
    }
}

TEST(TexturePixels, EditingPackedPixelsUnpacksThemFirst) {
    auto t = Texture::create(picture(256, 256, [](int, int) { return 0x000000FFu; }));
    ASSERT_TRUE(t->packPixels());
    t->editImage().set(3, 4, 255, 0, 0, 255);
    t->markChanged();
    EXPECT_EQ(t->image().at(3, 4)[0], 255);
    EXPECT_EQ(t->image().at(4, 4)[0], 0);
    EXPECT_EQ(t->image().at(4, 4)[3], 255);
}

// The renderer packs a big picture once it is on the GPU, and a lost context uploads the same picture
// again from the packed pixels.
TEST_F(RenderFixture, TexturePackedAfterUploadIsTheSameAfterALostContext) {
    makeCamera();
    // Four by four texels to each screen pixel, sampled at their nearest texel.
    const Image original = picture(kW * 4, kH * 4, [](int x, int y) { return mixed(x / 2, y / 2) | 0xFFu; });
    auto tex = Texture::create(original, "packed");
    tex->filter = Texture::Filter::Nearest;
    tex->mipmaps = false;
    auto& show = scene->createObject("Picture").addComponent<ShowPicture>();
    show.texture = tex;
    show.rect = {0, 0, float(kW), float(kH)};
    frame();
    const Image before = shot();
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(tex->pixelsPacked());
    // What the screen shows is the picture itself.
    for (int y = 0; y < kH; y += 5)
        for (int x = 0; x < kW; x += 3)
            for (int ch = 0; ch < 4; ++ch)
                ASSERT_EQ(before.at(x, y)[ch], original.at(x * 4 + 2, y * 4 + 2)[ch]) << x << "," << y;

    renderer->contextLost();
    frame();
    ASSERT_TRUE(renderer->contextRestored());
    frame();
    const Image after = shot();
    EXPECT_EQ(after.rgba, before.rgba);
    EXPECT_TRUE(tex->pixelsPacked()); // packed again after the new upload
    EXPECT_EQ(tex->image().rgba, original.rgba);
}

// Pictures with one channel's worth of content go up as one channel and show exactly as they would in
// four: each is drawn over a background beside a twin whose one unsampled corner texel is coloured, which
// keeps it in four channels.
TEST_F(RenderFixture, OneChannelPicturesLookTheSameAsFourChannelOnes) {
    Camera& cam = makeCamera();
    cam.backgroundColor = Vec4(0.2f, 0.4f, 0.6f, 1);
    auto& show = scene->createObject("Picture").addComponent<ShowPicture>();
    show.rect = {0, 0, float(kW), float(kH)};
    struct Case {
        const char* name;
        std::function<uint32_t(int, int)> at; // 0xRRGGBBAA
        bool smooth;                          // linear filtering and mipmaps
    };
    auto level = [](int x, int y) { return uint32_t(hash(uint32_t(x / 3 + y / 5 * 97)) & 0xFFu); };
    const Case cases[] = {
        {"glyph coverage", [&](int x, int y) { return level(x, y) * 0x01010101u; }, false},
        {"opaque grey", [&](int x, int y) { return level(x, y) * 0x01010100u | 0xFFu; }, true},
        {"white mask", [&](int x, int y) { return 0xFFFFFF00u | level(x, y); }, false},
        {"glyph coverage, smooth", [&](int x, int y) { return level(x, y) * 0x01010101u; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&](bool twin) {
            Image img = picture(kW * 4, kH * 4, c.at);
            if (twin) img.set(0, 0, 10, 200, 30, 255);
            auto t = Texture::create(std::move(img));
            t->filter = c.smooth ? Texture::Filter::Linear : Texture::Filter::Nearest;
            t->mipmaps = c.smooth;
            return t;
        };
        auto single = make(false), four = make(true);
        show.texture = single;
        frame();
        const Image a = shot();
        show.texture = four;
        frame();
        const Image b = shot();
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(single->gpuBytes * 4, four->gpuBytes);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (c.smooth && x < 2 && y < 2) continue; // the twin's corner reaches its first mip levels
                for (int ch = 0; ch < 3; ++ch)
                    differ += a.at(x, y)[ch] != b.at(x, y)[ch];
            }
        EXPECT_EQ(differ, 0);
    }
}

// A coverage picture keeps one byte a pixel whatever is done to it, and reads back as that byte in all four
// channels, whole or in bands.
TEST(TexturePixels, CoveragePicturesKeepOneBytePerPixelAndReadBackAsRgba) {
    const int w = 257, h = 131; // odd, and more rows than one band
    auto t = Texture::createCoverage(w, h, "coverage");
    EXPECT_EQ(t->format(), Texture::Format::Coverage);
    EXPECT_EQ(t->width(), w);
    EXPECT_EQ(t->height(), h);
    EXPECT_EQ(t->pixelBytes(), size_t(w) * size_t(h));
    uint8_t* px = t->editCoverage();
    ASSERT_NE(px, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = uint8_t(hash(uint32_t(x + y * w)) % 7 == 0 ? 0 : hash(uint32_t(x * y)));
    t->markChanged();
    EXPECT_FALSE(t->packPixels()); // one byte a pixel needs no packing
    EXPECT_FALSE(t->pixelsPacked());
    EXPECT_EQ(t->pixelBytes(), size_t(w) * size_t(h));

    const Image expected =
        picture(w, h, [&](int x, int y) { return uint32_t(t->coverage()[size_t(y) * w + x]) * 0x01010101u; });
    std::vector<uint8_t> banded;
    t->forEachBand(64, [&](int first, int rows, const uint8_t* rgba) {
        EXPECT_EQ(size_t(first) * w * 4, banded.size());
        EXPECT_LE(rows, 64);
        banded.insert(banded.end(), rgba, rgba + size_t(w) * rows * 4);
    });
    EXPECT_EQ(banded, expected.rgba);
    EXPECT_EQ(t->pixelBytes(), size_t(w) * size_t(h)); // bands leave nothing behind
    EXPECT_EQ(t->image().rgba, expected.rgba);

    // The copy made for reading goes with the next edit, so it never shows stale pixels.
    t->editCoverage()[0] = 77;
    t->markChanged();
    EXPECT_EQ(t->pixelBytes(), size_t(w) * size_t(h));
    EXPECT_EQ(t->image().at(0, 0)[3], 77);
    Texture copy(*t);
    EXPECT_EQ(copy.format(), Texture::Format::Coverage);
    EXPECT_EQ(copy.pixelBytes(), size_t(w) * size_t(h));
    EXPECT_EQ(copy.coverage(), t->coverage());

    // Editing it as RGBA turns it into an RGBA picture for good, with the same pixels.
    const Image before = t->image();
    t->editImage().set(1, 0, 10, 20, 30, 40);
    EXPECT_EQ(t->format(), Texture::Format::Rgba);
    EXPECT_EQ(t->editCoverage(), nullptr);
    EXPECT_TRUE(t->coverage().empty());
    EXPECT_EQ(t->pixelBytes(), size_t(w) * size_t(h) * 4);
    EXPECT_EQ(t->image().at(1, 0)[2], 30);
    EXPECT_EQ(t->image().at(2, 0)[0], before.at(2, 0)[0]);
    EXPECT_TRUE(std::equal(t->image().rgba.begin() + size_t(w) * 4, t->image().rgba.end(),
                           before.rgba.begin() + size_t(w) * 4));
}

// A coverage picture goes up as one channel and shows exactly as its RGBA picture does in four channels,
// again after a lost context; through it all, and through the frames after which an RGBA picture would be
// packed, the CPU keeps one byte a pixel.
TEST_F(RenderFixture, CoveragePictureDrawsLikeItsRgbaPictureAndStaysOneBytePerPixel) {
    Camera& cam = makeCamera();
    cam.backgroundColor = Vec4(0.2f, 0.4f, 0.6f, 1);
    auto& show = scene->createObject("Picture").addComponent<ShowPicture>();
    show.rect = {0, 0, float(kW), float(kH)};
    const int w = kW * 4, h = kH * 4;
    const size_t bytes = size_t(w) * size_t(h);
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "nearest");
        auto cov = Texture::createCoverage(w, h);
        uint8_t* px = cov->editCoverage();
        for (size_t i = 0; i < bytes; ++i)
            px[i] = uint8_t(hash(uint32_t(i / 3)));
        cov->markChanged();
        // Its twin in four channels: one unsampled corner texel coloured keeps it from going up as one.
        Image four = cov->image();
        four.set(0, 0, 10, 200, 30, 255);
        auto rgba = Texture::create(std::move(four));
        for (auto* t : {cov.get(), rgba.get()}) {
            t->filter = smooth ? Texture::Filter::Linear : Texture::Filter::Nearest;
            t->mipmaps = smooth;
        }
        cov->editCoverage(); // let go of the copy made for reading
        ASSERT_EQ(cov->pixelBytes(), bytes);

        show.texture = cov;
        frame();
        const Image a = shot();
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(cov->pixelBytes(), bytes);
        EXPECT_EQ(cov->gpuBytes, bytes * (smooth ? 4 : 3) / 3);
        show.texture = rgba;
        frame();
        const Image b = shot();
        EXPECT_EQ(cov->gpuBytes * 4, rgba->gpuBytes);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (smooth && x < 2 && y < 2) continue; // the twin's corner reaches its first mip levels
                for (int ch = 0; ch < 3; ++ch)
                    differ += a.at(x, y)[ch] != b.at(x, y)[ch];
            }
        EXPECT_EQ(differ, 0);

        show.texture = cov;
        frame(130);
        EXPECT_FALSE(cov->pixelsPacked());
        EXPECT_EQ(cov->pixelBytes(), bytes);
        renderer->contextLost();
        frame();
        ASSERT_TRUE(renderer->contextRestored());
        frame();
        EXPECT_EQ(shot().rgba, a.rgba);
        EXPECT_EQ(cov->pixelBytes(), bytes);
    }
}

// Text draws from a glyph page kept as one byte a pixel, and draws the same after a lost context.
TEST_F(RenderFixture, TextFromAGlyphPageDrawsTheSameAfterALostContext) {
    makeCamera();
    Object& canvas = UIFactory::canvas(*scene, "Canvas");
    canvas.getComponent<Canvas>()->referenceResolution = Vec2(float(kW), float(kH)); // a unit to a pixel
    Text& label = UIFactory::text(canvas, "Label", "Wg8", 24, Vec2(0.5f), Vec2(0), Vec2(float(kW), float(kH)),
                                  TextAlign::MiddleCenter);
    label.color = Vec4(1, 1, 0, 1);
    frame();
    const Image before = shot();
    ASSERT_FALSE(before.empty());
    int ink = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ink += before.at(x, y)[0] > 200 && before.at(x, y)[1] > 200 && before.at(x, y)[2] < 30;
    EXPECT_GT(ink, 20);
    const Texture& page = *Font::standard()->atlas(label.fontSize)->texture;
    const size_t bytes = size_t(page.width()) * size_t(page.height());
    EXPECT_EQ(page.format(), Texture::Format::Coverage);
    EXPECT_EQ(page.pixelBytes(), bytes);
    EXPECT_EQ(page.gpuBytes, bytes);

    renderer->contextLost();
    frame();
    ASSERT_TRUE(renderer->contextRestored());
    frame();
    EXPECT_EQ(shot().rgba, before.rgba);
    EXPECT_EQ(page.pixelBytes(), bytes);
}
