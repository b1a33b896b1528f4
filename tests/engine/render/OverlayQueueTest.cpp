#include "engine/render/OverlayQueue.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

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
    const std::vector<Draw2D::Quad> quads{clear, quad({0, 0, 0, 50}), faint, quad({100, 100, 10, 10})};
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
