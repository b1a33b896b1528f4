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
