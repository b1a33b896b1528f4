/*
 * Checks what the UI puts in Draw2D's list of quads: rectangles, texture coordinates, colours,
 * clips, rotation and order. A test builds images on a canvas, runs a frame with step() and reads
 * the list that frame produced. Changing an image does not alter quads already listed, so the
 * tests step again after each change. The immediate Gui calls add to the same list, after the
 * canvases.
 */
#include "UIFixture.h"

#include "engine/core/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIImage.h"

#include <cmath>

using eng::Draw2D;
using eng::Object;
using eng::Rect;
using eng::UIFactory;
using eng::UIImage;
using eng::Vec2;
using eng::Vec4;

namespace {

class DrawingTest : public UIFixture {
  protected:
    DrawingTest() : canvas(UIFactory::canvas(scene, "Canvas")) {}
    // For tests that expect a single quad. EXPECT_EQ reports a wrong count but lets the test run
    // on, so an empty list yields a static blank quad instead of calling front() on nothing. The
    // reference otherwise points into the live list, so call this again after each step.
    const Draw2D::Quad& only() {
        EXPECT_EQ(Draw2D::quads().size(), 1u);
        static Draw2D::Quad none;
        return Draw2D::quads().empty() ? none : Draw2D::quads().front();
    }
    Object& canvas;
};

struct FillCase {
    float set, expected;
};
std::ostream& operator<<(std::ostream& o, const FillCase& c) { return o << "fill " << c.set; }

class FillAmountTest : public DrawingTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmountTest, IsKeptInZeroToOne) {
    UIImage& img = UIFactory::image(canvas, "Bar", Vec2(0.5f), Vec2(0), Vec2(100, 10));
    // Starting from 0.5 lets the table tell a refusal from a clamp: NaN and minus infinity leave
    // 0.5 in place, while -0.5 becomes 0.
    img.setFillAmount(0.5f);
    img.setFillAmount(GetParam().set);
    EXPECT_FLOAT_EQ(img.fillAmount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillAmountTest,
                         ::testing::Values(FillCase{0.3f, 0.3f}, FillCase{-0.5f, 0.f}, FillCase{1.7f, 1.f},
                                           FillCase{0.f, 0.f}, FillCase{1.f, 1.f}, FillCase{NAN, 0.5f},
                                           FillCase{-INFINITY, 0.5f}));

TEST_F(DrawingTest, AHorizontalFillDrawsItsShareFromTheChosenEnd) {
    // Centred at x 100 and 200 wide, the bar covers 0..200. A quarter is 50 wide, and filled from
    // the end it starts at 150 with its texture at 0.75, so the picture is cut and not squeezed.
    UIImage& img = UIFactory::image(canvas, "Bar", Vec2(0, 0), Vec2(100, 50), Vec2(200, 20));
    img.type = UIImage::Type::Filled;
    img.setFillAmount(0.25f);
    step();
    EXPECT_FLOAT_EQ(only().rect.x, 0);
    EXPECT_FLOAT_EQ(only().rect.w, 50);
    EXPECT_FLOAT_EQ(only().uv.w, 0.25f);
    img.fillFromEnd = true;
    step();
    EXPECT_FLOAT_EQ(only().rect.x, 150);
    EXPECT_FLOAT_EQ(only().uv.x, 0.75f);
    img.setFillAmount(0.f);
    step();
    EXPECT_TRUE(Draw2D::quads().empty());
}

TEST_F(DrawingTest, ARadialFillCutsTheUnfilledPartAway) {
    UIImage& img = UIFactory::image(canvas, "Dial", Vec2(0.5f), Vec2(0), Vec2(100, 100));
    img.type = UIImage::Type::Filled;
    img.fillMethod = UIImage::FillMethod::Radial360;
    img.setFillAmount(0.25f); // clockwise from the top: the top-right quarter
    step();
    ASSERT_TRUE(only().texture);
    const eng::Image& mask = only().texture->image();
    const int n = mask.width;
    // Reads the mask's alpha at a fraction of its width and height; v grows towards the top, so
    // (0.75, 0.75) is the top-right quarter.
    auto alpha = [&](float u, float v) { return mask.at(int(u * float(n)), int(v * float(mask.height)))[3]; };
    EXPECT_EQ(alpha(0.75f, 0.75f), 255);
    EXPECT_EQ(alpha(0.25f, 0.75f), 0);
    EXPECT_EQ(alpha(0.75f, 0.25f), 0);
    img.setFillAmount(0.75f);
    step();
    const eng::Image& more = only().texture->image();
    EXPECT_EQ(more.at(n / 4, n / 4)[3], 255);
    // Three quarters clockwise from the top leave just the top-left quarter cut away.
    EXPECT_EQ(more.at(n / 4, 3 * n / 4)[3], 0);
}

TEST_F(DrawingTest, CanvasesDrawBySortOrderAndGroupsFadeTheirSubtree) {
    // Top is given its image first but has the higher sort order, so its quad comes second. The
    // group sits on the other canvas alone: Lower's alpha becomes 0.8 * 0.5 = 0.4 and Upper keeps
    // its colour.
    Object& top = UIFactory::canvas(scene, "Top", 10);
    UIImage& upper = UIFactory::image(top, "Upper", Vec2(0.5f), Vec2(0), Vec2(10, 10), Vec4(1, 0, 0, 1));
    UIImage& lower =
        UIFactory::image(canvas, "Lower", Vec2(0.5f), Vec2(0), Vec2(10, 10), Vec4(0, 1, 0, 0.8f));
    auto& group = canvas.addComponent<eng::CanvasGroup>();
    group.setAlpha(0.5f);
    step();
    ASSERT_EQ(Draw2D::quads().size(), 2u);
    EXPECT_EQ(Draw2D::quads()[0].color, Vec4(0, 1, 0, 0.4f));
    EXPECT_EQ(Draw2D::quads()[1].color, upper.color);
    group.setAlpha(0.f); // a fully transparent group draws nothing
    step();
    EXPECT_EQ(Draw2D::quads().size(), 1u);
    top.getComponent<eng::Canvas>()->setEnabled(false);
    step();
    EXPECT_TRUE(Draw2D::quads().empty());
    (void)lower;
}

TEST_F(DrawingTest, AMaskClipsAndInactiveElementsDrawNothing) {
    // The window covers 0..100 and has no image of its own, so the one quad is the oversized
    // child, clipped to the window.
    Object& window = UIFactory::element(canvas, "Window", Vec2(0, 0), Vec2(50, 50), Vec2(100, 100));
    window.addComponent<eng::RectMask>();
    UIImage& img = UIFactory::image(window, "Big", Vec2(0.5f), Vec2(0), Vec2(1000, 1000));
    step();
    EXPECT_FLOAT_EQ(only().clip.x, 0);
    EXPECT_FLOAT_EQ(only().clip.w, 100);
    img.object().setActive(false);
    step();
    EXPECT_TRUE(Draw2D::quads().empty());
}

TEST_F(DrawingTest, ARotatedElementSpinsItsQuad) {
    UIImage& needle = UIFactory::image(canvas, "Needle", Vec2(0.5f), Vec2(0), Vec2(4, 80));
    needle.transform().setLocalEulerAngles(eng::Vec3(0, 0, 30));
    step();
    EXPECT_NEAR(only().rotationDegrees, 30.f, 1e-3f);
}

/// Draws a texture in the GUI pass with a half-transparent colour, then resets it.
class Overlay : public eng::Behaviour {
  public:
    std::shared_ptr<eng::Texture> tex = eng::Texture::create(eng::Image(2, 2));
    void onGui() override {
        // Left set on purpose for the test below, which checks that the colour outlives the pass
        // and that the next pass starts from white.
        eng::Gui::color = Vec4(1, 1, 1, 0.5f);
        eng::Gui::drawTexture(Rect{10, 20, 30, 40}, tex);
    }
};

TEST_F(DrawingTest, TheGuiPassDrawsAfterTheCanvasesInTheCurrentColour) {
    UIFactory::image(canvas, "Back", Vec2(0.5f), Vec2(0), Vec2(10, 10));
    Overlay& o = scene.createObject("Overlay").addComponent<Overlay>();
    // After two frames there are still two quads, so the list is rebuilt for each frame and does
    // not grow.
    step(2);
    ASSERT_EQ(Draw2D::quads().size(), 2u);
    const Draw2D::Quad& q = Draw2D::quads()[1];
    EXPECT_EQ(q.texture, o.tex);
    EXPECT_FLOAT_EQ(q.rect.y, 20);
    EXPECT_FLOAT_EQ(q.color.w, 0.5f);
    EXPECT_EQ(eng::Gui::color, Vec4(1, 1, 1, 0.5f));
    // With the overlay off nothing sets the colour again, so the reset becomes visible.
    o.setEnabled(false);
    step();
    EXPECT_EQ(eng::Gui::color, Vec4(1.f)); // reset for each pass
}

TEST_F(DrawingTest, TheGuiPassSkipsEmptyOrBrokenRectangles) {
    // Called directly with no step() afterwards, so the list shows just what these two calls
    // added.
    eng::Gui::drawRect(Rect{0, 0, 0, 10});
    eng::Gui::drawRect(Rect{NAN, 0, 10, 10});
    EXPECT_TRUE(Draw2D::quads().empty());
}

} // namespace
