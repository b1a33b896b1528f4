// The scope overlay as drawn at phone, wide and 4:3 shapes: the quads it submits, composed per pixel, are
// fully dark outside a round lens of the screen's height and clear inside it.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Hud.h"
#include "game/content/HudKit.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Nothing is rendered to a picture here: the tests read the list of 2D quads a frame leaves
// behind, or the clip rectangles set on the cameras.
class ScopeOverlayTest : public HeadlessFixture {
  protected:
    ScopeOverlayTest() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        // Screen size and the quad list are global, so both are put back when the test ends,
        // whichever shape it stopped at.
        atEnd([] {
            eng::Screen::setSize(1280, 720);
            eng::Draw2D::clear();
        });
    }

    /// Opacity of the frame's quads at a pixel, composed in draw order.
    static float coverAt(float x, float y) {
        // The share of the world's light that still gets through. Each quad lets 1 - a of it pass,
        // so two quads at half opacity leave 0.25 and the cover comes out as 0.75.
        float clear = 1.f;
        for (const auto& q : eng::Draw2D::quads()) {
            const eng::Rect& r = q.rect;
            // The left and top edges belong to a quad, the right and bottom ones don't. A pixel on
            // the border of two adjoining quads is thus counted once.
            if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) continue;
            float a = q.color.w;
            if (q.texture) {
                const eng::Image& img = q.texture->image();
                // The pixel's place within the quad is carried over to the quad's part of the
                // texture. Halfway across a quad that shows u from 0 to 0.5, u is 0.25.
                const float u = q.uv.x + (x - r.x) / r.w * q.uv.w, v = q.uv.y + (y - r.y) / r.h * q.uv.h;
                // Takes the nearest texel without blending. A u of exactly 1 would land one past
                // the last column, so the index is clamped.
                const int px = std::clamp(int(u * float(img.width)), 0, img.width - 1);
                const int py = std::clamp(int(v * float(img.height)), 0, img.height - 1);
                a *= float(img.at(px, py)[3]) / 255.f;
            }
            clear *= 1.f - a;
        }
        return 1.f - clear;
    }
};

TEST_F(ScopeOverlayTest, DarkEverywhereOutsideARoundLensAtEveryShape) {
    // The shapes run from square to 20:9. On the square one the lens touches all four sides and
    // just the corners lie outside it.
    const struct { int w, h; } shapes[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}, {800, 800}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        eng::Screen::setSize(shape.w, shape.h);
        // The overlay is built anew for each shape, after the screen size is set, so it is laid
        // out for that size from the start.
        eng::Scene& s = engine.resetScene();
        s.beginBuild();
        eng::Object& play = game::hud::kit::canvas(s, "GamePlay", 5);
        play.addComponent<eng::CanvasGroup>();
        eng::Object& scope = game::hud::buildScopeOverlay(s, 1, play);
        s.endBuild();
        scope.setActive(true);
        // Drops quads left from before, so that coverAt sees those of the coming frame alone.
        eng::Draw2D::clear();
        engine.runFrames(1, 1.f / 60.f);
        ASSERT_FALSE(eng::Draw2D::quads().empty());

        const float cx = float(shape.w) * 0.5f, cy = float(shape.h) * 0.5f;
        const float radius = float(shape.h) * 0.5f; // the lens is the screen's height across
        int outside = 0, dark = 0;
        for (int y = 2; y < shape.h; y += 16)
            for (int x = 2; x < shape.w; x += 16) {
                const float d = std::hypot(float(x) - cx, float(y) - cy);
                // A sample nearer than 98 % of the radius is left out. At a height of 720 the
                // radius is 360, so cover is demanded from 352.8 pixels outwards, which means the
                // dark must begin slightly inside the nominal edge.
                if (d < radius * 0.98f) continue;
                ++outside;
                if (coverAt(float(x), float(y)) > 0.99f) ++dark;
            }
        // Comparing two counts gives one failure per shape with the size of the gap, instead of
        // one per pixel.
        EXPECT_EQ(dark, outside);
        // Inside, along the diagonals (clear of the reticle's lines), the world shows through.
        for (float k : {0.1f, 0.4f, 0.7f})
            for (float sx : {-1.f, 1.f})
                for (float sy : {-1.f, 1.f}) {
                    // Dividing by the root of two makes the distance from the centre, not the
                    // offset on each axis, equal to radius * k. At a height of 720 and k = 0.7 the
                    // offset is about 178 pixels each way, 252 from the centre.
                    const float off = radius * k / std::sqrt(2.f);
                    EXPECT_LT(coverAt(cx + sx * off, cy + sy * off), 0.1f) << k;
                }
    }
}

TEST_F(ScopeOverlayTest, TheWorldIsDrawnOnlyInsideTheLensWhileTheScopeShowsInFull) {
    for (const auto& shape : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(std::to_string(shape.first) + "x" + std::to_string(shape.second));
        eng::Screen::setSize(shape.first, shape.second);
        eng::Scene& s = engine.resetScene();
        s.beginBuild();
        eng::Object& play = game::hud::kit::canvas(s, "GamePlay", 5);
        auto& group = play.addComponent<eng::CanvasGroup>();
        eng::Object& scope = game::hud::buildScopeOverlay(s, 1, play);
        auto& view = s.createObject("View").addComponent<eng::Camera>();
        auto& rifle = s.createObject("Rifle camera").addComponent<eng::Camera>();
        s.endBuild();
        // The scope hasn't been switched on yet, so this frame shows the state without it.
        engine.runFrames(1, 1.f / 60.f);
        EXPECT_FALSE(view.hasDrawClip()) << "no scope, the whole view";

        scope.setActive(true);
        engine.runFrames(1, 1.f / 60.f);
        const float h = float(shape.second);
        for (eng::Camera* c : {&view, &rifle}) {
            ASSERT_TRUE(c->hasDrawClip());
            const eng::Rect& r = c->drawClip();
            // At 1280 x 720 the clip starts at x = 280 and is 720 wide; at 1024 x 768 it starts at
            // 128 and is 768 wide.
            EXPECT_NEAR(r.x, (float(shape.first) - h) * 0.5f, 0.5f); // the lens: the screen's height across
            EXPECT_NEAR(r.w, h, 0.5f);
            EXPECT_NEAR(r.y, 0.f, 0.5f);
            EXPECT_NEAR(r.h, h, 0.5f);
        }

        group.setAlpha(0.5f); // the HUD fading lets the world beyond the lens show through
        engine.runFrames(1, 1.f / 60.f);
        EXPECT_FALSE(view.hasDrawClip());
        group.setAlpha(1.f);
        // The clip is worked out again as frames run, so a change of alpha needs a frame before it
        // is checked.
        engine.runFrames(1, 1.f / 60.f);
        EXPECT_TRUE(view.hasDrawClip());
        // No frame runs between this and the checks: switching the scope off must itself release
        // both cameras, or they would go on drawing a cropped world.
        scope.setActive(false);
        EXPECT_FALSE(view.hasDrawClip());
        EXPECT_FALSE(rifle.hasDrawClip());
    }
}

} // namespace
