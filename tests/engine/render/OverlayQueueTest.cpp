#include "engine/render/OverlayQueue.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <iterator>
#include <memory>
#include <vector>

using namespace eng;

namespace {

Draw2D::Quad quad(const Rect& r, std::shared_ptr<Texture> tex = nullptr, const Rect& clip = {0, 0, -1, -1}) {
    Draw2D::Quad q;
    q.rect = r;
    q.texture = std::move(tex);
    q.clip = clip;
    return q;
}

void expectAt(const OverlayQueue::Vertex& v, const Vec2& p) {
    EXPECT_NEAR(v.position.x, p.x, 1e-4f);
    EXPECT_NEAR(v.position.y, p.y, 1e-4f);
}

} // namespace

TEST(OverlayQueueTest, AQuadIsTwoTrianglesOverItsRectangleAndTurnsAboutItsCentre) {
    Draw2D::Quad q = quad({10, 20, 40, 20});
    q.uv = {0.5f, 0.25f, 0.5f, 0.5f};
    q.color = Vec4(0, 1, 0, 0.5f);
    q.alphaFromRed = true;
    OverlayQueue o;
    o.build({q});
    ASSERT_EQ(o.vertices.size(), 6u);
    // Corners bottom-left, bottom-right, top-right, then bottom-left, top-right, top-left.
    const Vec2 corners[] = {{10, 20}, {50, 20}, {50, 40}, {10, 20}, {50, 40}, {10, 40}};
    const Vec2 uvs[] = {{0.5f, 0.25f}, {1, 0.25f}, {1, 0.75f}, {0.5f, 0.25f}, {1, 0.75f}, {0.5f, 0.75f}};
    for (size_t i = 0; i < 6; ++i) {
        expectAt(o.vertices[i], corners[i]);
        EXPECT_EQ(o.vertices[i].uv, uvs[i]);
        EXPECT_EQ(o.vertices[i].color, q.color);
        EXPECT_EQ(o.vertices[i].alphaFromRed, 1.f);
    }

    q.rotationDegrees = 90; // counter-clockwise: the bottom-left corner swings to the bottom-right
    o.build({q});
    ASSERT_EQ(o.vertices.size(), 6u);
    expectAt(o.vertices[0], {40, 10});
    expectAt(o.vertices[2], {20, 50});
}

TEST(OverlayQueueTest, QuadsSharingTextureAndClipDrawInOneRunInTheirOrder) {
    auto a = Texture::create(Image(1, 1, 0xFFFFFFFFu), "a");
    auto b = Texture::create(Image(1, 1, 0xFF0000FFu), "b");
    const Rect clip{0, 0, 100, 50};
    const Rect r{0, 0, 10, 10};
    OverlayQueue o;
    o.build({quad(r, a), quad(r, a), quad(r, b), quad(r, b, clip), quad(r, b, clip), quad(r), quad(r, a)});
    struct Expect {
        const Texture* texture;
        bool clipped;
        uint32_t first, count;
    };
    const Expect expected[] = {
        {a.get(), false, 0, 12},
        {b.get(), false, 12, 6},
        {b.get(), true, 18, 12},
        {nullptr, false, 30, 6},
        {a.get(), false, 36, 6}}; // a texture seen before starts a new run: order comes first
    ASSERT_EQ(o.runs.size(), std::size(expected));
    for (size_t i = 0; i < o.runs.size(); ++i) {
        EXPECT_EQ(o.runs[i].texture, expected[i].texture) << i;
        EXPECT_EQ(o.runs[i].clip.w >= 0.f, expected[i].clipped) << i;
        EXPECT_EQ(o.runs[i].firstVertex, expected[i].first) << i;
        EXPECT_EQ(o.runs[i].vertexCount, expected[i].count) << i;
    }
    EXPECT_EQ(o.vertices.size(), 42u);

    o.build({});
    EXPECT_TRUE(o.vertices.empty());
    EXPECT_TRUE(o.runs.empty());
}

TEST(OverlayQueueTest, APackedPictureDrawsAsItselfAndStaysPacked) {
    auto tex = Texture::create(Image(128, 128, 0x336699FFu), "flat");
    ASSERT_TRUE(tex->pixelsPacked());
    OverlayQueue q;
    q.build({quad({0, 0, 64, 64}, tex)});
    ASSERT_EQ(q.runs.size(), 1u);
    EXPECT_EQ(q.runs[0].texture, tex.get()); // not mistaken for a texture without pixels
    EXPECT_TRUE(tex->pixelsPacked());
}

TEST(OverlayQueueTest, SeeThroughAndEmptyQuadsAreLeftOutAndTheRestKeepTheirOrder) {
    Draw2D::Quad clear = quad({0, 0, 1280, 720});
    clear.color.w = 0.f;
    Draw2D::Quad faint = quad({10, 10, 20, 20});
    faint.color.w = 0.01f;
    Draw2D::Quad underAStep = quad({0, 0, 1280, 720}); // blends less than half an 8-bit step anywhere
    underAStep.color.w = 0.4f / 255.f;
    const std::vector<Draw2D::Quad> quads{clear, quad({0, 0, 0, 50}), faint, underAStep,
                                          quad({100, 100, 10, 10})};
    OverlayQueue q;
    q.build(quads);
    ASSERT_EQ(q.vertices.size(), 12u); // the faint one and the last one
    expectAt(q.vertices[0], {10, 10});
    expectAt(q.vertices[6], {100, 100});
    ASSERT_EQ(q.runs.size(), 1u);
    EXPECT_EQ(q.runs[0].vertexCount, 12u);
}

namespace {

// The quads' rectangles, by their left edge, in the order the queue will draw them.
std::vector<float> drawnOrder(const OverlayQueue& o) {
    std::vector<float> xs;
    for (size_t i = 0; i < o.vertices.size(); i += 6)
        xs.push_back(o.vertices[i].position.x);
    return xs;
}

bool sameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

std::vector<const Texture*> runTextures(const OverlayQueue& o) {
    std::vector<const Texture*> t;
    for (const OverlayQueue::Run& r : o.runs)
        t.push_back(r.texture);
    return t;
}

} // namespace

TEST(OverlayQueueTest, PlainQuadsDrawThroughTheWhiteTexelOfTheTextTheyMixWith) {
    auto atlas = Texture::create(Image(4, 4, 0u), "atlas");
    const Vec2 white(0.625f, 0.375f);
    auto glyph = [&](float x) {
        Draw2D::Quad q = quad({x, 0, 10, 10}, atlas);
        q.uv = {0.f, 0.f, 0.25f, 0.25f};
        q.alphaFromRed = true;
        q.whiteTexel = white;
        return q;
    };
    // A panel, text over it, a bar over the text, more text: all over each other, all in one draw.
    OverlayQueue o;
    o.build({quad({0, 0, 100, 20}), glyph(2), glyph(8), quad({1, 0, 50, 5}), glyph(4)});
    ASSERT_EQ(o.runs.size(), 1u);
    EXPECT_EQ(o.runs[0].texture, atlas.get()); // the plain run took the atlas on
    EXPECT_EQ(drawnOrder(o), (std::vector<float>{0, 2, 8, 1, 4}));
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(o.vertices[i].uv, white) << i; // every corner of a plain quad on the one texel
        EXPECT_EQ(o.vertices[i].alphaFromRed, 0.f);
        EXPECT_EQ(o.vertices[18 + i].uv, white) << i;
    }
    EXPECT_EQ(o.vertices[6].uv, Vec2(0, 0)); // the glyphs keep their own
    EXPECT_EQ(o.vertices[8].uv, Vec2(0.25f, 0.25f));

    // A picture without a known white texel keeps plain quads out of its run.
    auto icon = Texture::create(Image(2, 2, 0xFF00FFFFu), "icon");
    o.build({quad({0, 0, 10, 10}, icon), quad({2, 2, 4, 4})});
    EXPECT_EQ(runTextures(o), (std::vector<const Texture*>{icon.get(), nullptr}));
}

TEST(OverlayQueueTest, AQuadJoinsAnEarlierRunOnlyWhenNothingBetweenCoversIt) {
    auto a = Texture::create(Image(1, 1, 0xFFFFFFFFu), "a");
    auto b = Texture::create(Image(1, 1, 0xFF0000FFu), "b");
    const Texture *A = a.get(), *B = b.get();
    struct Case {
        const char* what;
        std::vector<Draw2D::Quad> quads;
        std::vector<const Texture*> runs;
        std::vector<float> order; // left edges as drawn
    };
    const Case cases[] = {
        {"buttons side by side, each a disc under a label: one draw of discs, one of labels",
         {quad({0, 0, 10, 10}, a), quad({1, 1, 8, 8}, b), quad({20, 0, 10, 10}, a), quad({21, 1, 8, 8}, b),
          quad({40, 0, 10, 10}, a), quad({41, 1, 8, 8}, b)},
         {A, B},
         {0, 20, 40, 1, 21, 41}},
        {"a quad between covers the later one: it stays after it",
         {quad({0, 0, 10, 10}, a), quad({20, 0, 10, 10}, b), quad({25, 0, 10, 10}, a)},
         {A, B, A},
         {0, 20, 25}},
        {"the quad between covers only the earlier one: the later moves up past it",
         {quad({0, 0, 10, 10}, a), quad({5, 0, 10, 10}, b), quad({30, 0, 10, 10}, a)},
         {A, B},
         {0, 30, 5}},
        {"quads under a pixel apart count as covering each other: the rasteriser snaps corners",
         {quad({0, 0, 10, 10}, a), quad({10, 0, 10, 10}, b), quad({20.5f, 0, 10, 10}, a)},
         {A, B, A},
         {0, 10, 20.5f}},
        {"a pixel apart is apart",
         {quad({0, 0, 10, 10}, a), quad({10.6f, 0, 10, 10}, b), quad({22, 0, 10, 10}, a)},
         {A, B},
         {0, 22, 10.6f}},
        {"a turned quad reaches past its rectangle",
         {quad({0, 0, 10, 10}, a),
          [&] {
              Draw2D::Quad q = quad({10.6f, 0, 10, 10}, b);
              q.rotationDegrees = 45;
              return q;
          }(),
          quad({22, 0, 10, 10}, a)},
         {A, B, A},
         {}},
        {"a quad with bad numbers may cover anything",
         {quad({0, 0, 10, 10}, a), quad({NAN, 0, 10, 10}, b), quad({500, 500, 10, 10}, a)},
         {A, B, A},
         {}},
    };
    for (const Case& c : cases) {
        OverlayQueue o;
        o.build(c.quads);
        EXPECT_EQ(runTextures(o), c.runs) << c.what;
        if (c.order.empty()) continue;
        const std::vector<float> order = drawnOrder(o);
        ASSERT_EQ(order.size(), c.order.size()) << c.what;
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_NEAR(order[i], c.order[i], 1e-4f) << c.what << " #" << i;
    }
}

TEST(OverlayQueueTest, ClipsSplitRunsUnlessTheyCutNothingAndHideWhatIsOutside) {
    auto a = Texture::create(Image(1, 1, 0xFFFFFFFFu), "a");
    const Rect clip1{0, 0, 100, 100}, clip2{200, 0, 100, 100};
    OverlayQueue o;
    // Straddling the edge of their own clips: two scissors, two draws, though nothing overlaps.
    o.build({quad({90, 10, 20, 10}, a, clip1), quad({290, 10, 20, 10}, a, clip2)});
    ASSERT_EQ(o.runs.size(), 2u);
    EXPECT_TRUE(sameRect(o.runs[0].clip, clip1));
    EXPECT_TRUE(sameRect(o.runs[1].clip, clip2));

    // Well inside its clip, a quad draws unclipped with its neighbours; wholly outside, it draws nothing.
    o.build({quad({10, 10, 20, 10}, a), quad({40, 10, 20, 10}, a, clip1), quad({150, 10, 20, 10}, a, clip1),
             quad({210, 10, 20, 10}, a, clip2)});
    ASSERT_EQ(o.runs.size(), 1u);
    EXPECT_LT(o.runs[0].clip.w, 0.f);
    EXPECT_EQ(drawnOrder(o), (std::vector<float>{10, 40, 210}));

    // A clip of no size hides everything; inside means inside the scissor box at the frame's scale.
    o.build({quad({10, 10, 20, 10}, a, {0, 0, 0, 100}), quad({10, 10, 20, 10}, a, {0, 0, 100, -5})});
    EXPECT_TRUE(o.runs.empty());
    const Rect tight{10, 10, 20.4f, 10.4f}; // at scale 2 the box ends at pixels 61 and 41
    o.build({quad({10.5f, 10.5f, 19.f, 9.f}, a, tight)}, Vec2(2));
    ASSERT_EQ(o.runs.size(), 1u);
    EXPECT_LT(o.runs[0].clip.w, 0.f); // 21..59 and 21..39 in pixels, padded, inside 20..61 and 20..41
    o.build({quad({10.1f, 10.5f, 19.f, 9.f}, a, tight)}, Vec2(2));
    ASSERT_EQ(o.runs.size(), 1u);
    EXPECT_TRUE(sameRect(o.runs[0].clip, tight)); // 20.2 in pixels: too near the scissor's edge to drop it
}

TEST(OverlayQueueTest, TheScissorBoxCoversTheClipInWholePixels) {
    const OverlayQueue::Box b = OverlayQueue::scissor({10.5f, 20.25f, 30.2f, 40.f}, Vec2(2.f, 1.5f));
    EXPECT_EQ(b.x, 21);
    EXPECT_EQ(b.y, 30);
    EXPECT_EQ(b.w, 61);
    EXPECT_EQ(b.h, 60);
    const OverlayQueue::Box empty = OverlayQueue::scissor({0, 0, 10, -3}, Vec2(1));
    EXPECT_EQ(empty.w, 10);
    EXPECT_EQ(empty.h, 0);
}

TEST(OverlayQueueTest, AQuadStopsLookingBackAfterAFewHundredOverlapTests) {
    auto a = Texture::create(Image(1, 1, 0xFFFFFFFFu), "a");
    auto b = Texture::create(Image(1, 1, 0xFF0000FFu), "b");
    // A run of b, a row of a's glyphs around a gap, then a b in the gap: it could join the first run, but
    // only after testing every glyph; past 256 it draws in a run of its own, in order, which is never wrong.
    for (int glyphs : {200, 300}) {
        std::vector<Draw2D::Quad> quads{quad({0, 100, 10, 10}, b)};
        for (int i = 0; i < glyphs; ++i)
            quads.push_back(quad({float(i) * 12.f + (i >= glyphs / 2 ? 20.f : 0.f), 0, 10, 10}, a));
        quads.push_back(quad({float(glyphs / 2) * 12.f + 1.f, 0, 10, 10}, b));
        OverlayQueue o;
        o.build(quads);
        EXPECT_EQ(o.runs.size(), glyphs == 200 ? 2u : 3u) << glyphs;
    }
}

namespace {

// How many times the queue's draws touch the framebuffer pixel (x, y): each quad a run draws, cut by the
// run's scissor. Only for unturned quads.
int timesDrawn(const OverlayQueue& o, int x, int y, Vec2 scale) {
    const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
    int n = 0;
    for (const OverlayQueue::Run& r : o.runs) {
        if (r.clip.w >= 0.f) {
            const OverlayQueue::Box b = OverlayQueue::scissor(r.clip, scale);
            if (x < b.x || y < b.y || x >= b.x + b.w || y >= b.y + b.h) continue;
        }
        for (uint32_t v = r.firstVertex; v < r.firstVertex + r.vertexCount; v += 6) {
            const Vec2 p0 = o.vertices[v].position * scale, p2 = o.vertices[v + 2].position * scale;
            if (cx >= std::min(p0.x, p2.x) && cx < std::max(p0.x, p2.x) && cy >= std::min(p0.y, p2.y) &&
                cy < std::max(p0.y, p2.y))
                ++n;
        }
    }
    return n;
}

// Whether any texel a pixel centre at texture coordinates (u, v) may read is above zero: three texels
// either way, as far as the first mip level reaches, wrapped or clamped as the texture says.
bool readsAnything(const Image& img, float u, float v, bool fromRed, Texture::Wrap wrap) {
    const float tx = u * float(img.width) - 0.5f, ty = v * float(img.height) - 0.5f;
    for (int dy = -3; dy <= 4; ++dy)
        for (int dx = -3; dx <= 4; ++dx) {
            int x = int(std::floor(tx)) + dx, y = int(std::floor(ty)) + dy;
            if (wrap == Texture::Wrap::Repeat) {
                x = (x % img.width + img.width) % img.width;
                y = (y % img.height + img.height) % img.height;
            } else {
                x = std::clamp(x, 0, img.width - 1);
                y = std::clamp(y, 0, img.height - 1);
            }
            if (img.at(x, y)[fromRed ? 0 : 3]) return true;
        }
    return false;
}

// A square picture, clear inside a circle of radius 0.8 of its half size and black beyond it.
Image ring(int size) {
    Image img(size, size, 0x000000FFu);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / float(size) * 2.f - 1.f,
                        dy = (float(y) + 0.5f) / float(size) * 2.f - 1.f;
            if (dx * dx + dy * dy < 0.64f) img.set(x, y, 0, 0, 0, 0);
        }
    return img;
}

struct Coverage {
    int missed = 0;  // pixels that read a texel above zero but are not drawn
    int twice = 0;   // pixels drawn more than once
    int skipped = 0; // pixels of the quad left out
    int pixels = 0;
};

// Checks the queue's draws of one unturned quad over its pixels against the picture it samples.
Coverage coverageOf(const OverlayQueue& o, const Draw2D::Quad& q, const Image& img, Texture::Wrap wrap,
                    Vec2 scale) {
    Coverage c;
    const int x0 = int(std::floor(q.rect.x * scale.x)), x1 = int(std::ceil((q.rect.x + q.rect.w) * scale.x));
    const int y0 = int(std::floor(q.rect.y * scale.y)), y1 = int(std::ceil((q.rect.y + q.rect.h) * scale.y));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = ((float(x) + 0.5f) / scale.x - q.rect.x) / q.rect.w;
            const float fy = ((float(y) + 0.5f) / scale.y - q.rect.y) / q.rect.h;
            if (fx < 0.f || fx >= 1.f || fy < 0.f || fy >= 1.f) continue;
            ++c.pixels;
            const int n = timesDrawn(o, x, y, scale);
            const bool reads =
                readsAnything(img, q.uv.x + fx * q.uv.w, q.uv.y + fy * q.uv.h, q.alphaFromRed, wrap);
            c.missed += reads && n == 0;
            c.twice += n > 1;
            c.skipped += n == 0;
        }
    return c;
}

} // namespace

TEST(OverlayQueueTest, ALargeTexturedQuadDrawsOnlyWhereItsPictureHasAlphaAndEachPixelOnce) {
    // Each case draws a picture over a large quad: wherever a pixel could read a texel above zero it must be
    // drawn, exactly once; the share left out says whether the quad was cut at all.
    Image left(128, 64, 0u); // only its left quarter shows: a flipped quad shows it on the right
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            left.set(x, y, 255, 255, 255, 255);
    Image corner(512, 512, 0u); // only its bottom left corner shows
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            corner.set(x, y, 255, 255, 255, 128);
    struct Case {
        const char* what;
        Image image;
        Rect rect, uv;
        Vec2 scale;
        float leftOutAtLeast, leftOutAtMost;
        bool mipmaps = true;
    };
    const Case cases[] = {
        {"a scope ring, enlarged", ring(256), {100, 0, 720, 720}, {0, 0, 1, 1}, Vec2(1), 0.3f, 0.6f},
        {"at 1.5 pixels a unit", ring(256), {10, 20, 480, 480}, {0, 0, 1, 1}, Vec2(1.5f), 0.3f, 0.6f},
        {"at 0.6 of its size: mip level 1", corner, {0, 0, 307, 307}, {0, 0, 1, 1}, Vec2(1), 0.9f, 0.99f},
        {"under half its size: whole", corner, {0, 0, 250, 250}, {0, 0, 1, 1}, Vec2(1), 0.f, 0.f},
        {"the same without mip levels", corner, {0, 0, 250, 250}, {0, 0, 1, 1}, Vec2(1), 0.9f, 0.99f, false},
        {"small like a glyph: whole", ring(256), {0, 0, 48, 48}, {0, 0, 1, 1}, Vec2(1), 0.f, 0.f},
        {"flipped texture coordinates", left, {0, 0, 512, 256}, {1, 1, -1, -1}, Vec2(1), 0.5f, 0.75f},
        {"a part of the picture", left, {0, 0, 300, 300}, {0.125f, 0, 0.5f, 1}, Vec2(1), 0.3f, 0.7f},
    };
    for (const Case& c : cases) {
        auto tex = Texture::create(c.image, "picture");
        tex->wrap = Texture::Wrap::Clamp;
        tex->mipmaps = c.mipmaps;
        Draw2D::Quad q = quad(c.rect, tex);
        q.uv = c.uv;
        OverlayQueue o;
        o.build({q}, c.scale);
        const Coverage cov = coverageOf(o, q, c.image, tex->wrap, c.scale);
        EXPECT_EQ(cov.missed, 0) << c.what;
        EXPECT_EQ(cov.twice, 0) << c.what;
        const float leftOut = float(cov.skipped) / float(cov.pixels);
        EXPECT_GE(leftOut, c.leftOutAtLeast) << c.what;
        EXPECT_LE(leftOut, c.leftOutAtMost) << c.what;
        for (const OverlayQueue::Vertex& v : o.vertices) // every part is the whole quad, cut by its scissor
            EXPECT_TRUE(v.uv == Vec2(c.uv.x, c.uv.y) || v.uv == Vec2(c.uv.x + c.uv.w, c.uv.y + c.uv.h) ||
                        v.uv == Vec2(c.uv.x + c.uv.w, c.uv.y) || v.uv == Vec2(c.uv.x, c.uv.y + c.uv.h))
                << c.what;
    }
}

TEST(OverlayQueueTest, ARepeatingTextureReadsItsOppositeEdgeWhereAClampedOneDoesNot) {
    Image img(64, 64, 0u); // only its right edge has alpha
    for (int y = 0; y < 64; ++y)
        for (int x = 60; x < 64; ++x)
            img.set(x, y, 255, 255, 255, 255);
    for (Texture::Wrap wrap : {Texture::Wrap::Clamp, Texture::Wrap::Repeat}) {
        auto tex = Texture::create(img, "edge");
        tex->wrap = wrap;
        const Draw2D::Quad q = quad({0, 0, 256, 256}, tex);
        OverlayQueue o;
        o.build({q});
        const Coverage cov = coverageOf(o, q, img, wrap, Vec2(1));
        EXPECT_EQ(cov.missed, 0);
        EXPECT_EQ(cov.twice, 0);
        // Filtering at the left edge blends in the right edge's texels only when the texture repeats.
        EXPECT_EQ(timesDrawn(o, 0, 128, Vec2(1)), wrap == Texture::Wrap::Repeat ? 1 : 0);
        EXPECT_EQ(timesDrawn(o, 128, 128, Vec2(1)), 0);
    }
}

TEST(OverlayQueueTest, AQuadTakingRedAsAlphaIsCutByItsRedChannel) {
    Image img(128, 128, 0x000000FFu); // opaque, red only in one corner
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.set(x, y, 200, 0, 0, 255);
    auto tex = Texture::create(img, "red corner");
    ASSERT_TRUE(tex->pixelsPacked()); // the grid is read from packed pixels, which stay packed
    Draw2D::Quad q = quad({0, 0, 512, 512}, tex);
    OverlayQueue o;
    o.build({q});
    EXPECT_EQ(o.vertices.size(), 6u); // alpha everywhere: whole
    q.alphaFromRed = true;
    o.build({q});
    const Coverage cov = coverageOf(o, q, img, tex->wrap, Vec2(1));
    EXPECT_EQ(cov.missed, 0);
    EXPECT_EQ(cov.twice, 0);
    EXPECT_GT(cov.skipped, cov.pixels / 2);
    EXPECT_EQ(timesDrawn(o, 10, 10, Vec2(1)), 1);
    EXPECT_TRUE(tex->pixelsPacked());
}

TEST(OverlayQueueTest, AnEditedPictureIsCutByWhatItHoldsNow) {
    auto tex = Texture::create(ring(256), "ring");
    tex->wrap = Texture::Wrap::Clamp;
    const Draw2D::Quad q = quad({0, 0, 720, 720}, tex);
    OverlayQueue o;
    o.build({q});
    EXPECT_EQ(timesDrawn(o, 360, 360, Vec2(1)), 0);
    tex->editImage().set(128, 128, 0, 0, 0, 1); // a faint dot in the middle
    tex->markChanged();
    o.build({q});
    EXPECT_EQ(timesDrawn(o, 360, 360, Vec2(1)), 1);
    EXPECT_EQ(coverageOf(o, q, tex->image(), tex->wrap, Vec2(1)).missed, 0);

    // A glyph page's one-byte pixels: nothing drawn until a glyph lands on it.
    auto page = Texture::createCoverage(256, 256, "page");
    Draw2D::Quad g = quad({0, 0, 512, 512}, page);
    g.alphaFromRed = true;
    o.build({g});
    EXPECT_TRUE(o.vertices.empty());
    page->editCoverage()[size_t(200) * 256 + 40] = 255;
    page->markChanged();
    o.build({g});
    EXPECT_EQ(timesDrawn(o, 81, 401, Vec2(1)), 1);
    EXPECT_EQ(timesDrawn(o, 400, 100, Vec2(1)), 0);
    EXPECT_EQ(coverageOf(o, g, page->image(), page->wrap, Vec2(1)).missed, 0);
}
