/*
 * Checks how anchors, pivot, position, size and parent scale turn into a rectangle on screen, with
 * y growing upwards from the bottom-left corner. The placement cases set the fields of a bare
 * RectTransform and compare the result with worked numbers; the other tests build panels through
 * UIFactory, whose elements have a centred pivot. Rectangles are read back straight after a
 * change, with no frame stepped, so the layout has to follow the current fields, screen size and
 * parents.
 */
#include "UIFixture.h"

#include "engine/ui/UIImage.h"

#include <cmath>

using eng::Object;
using eng::Rect;
using eng::RectTransform;
using eng::UIFactory;
using eng::Vec2;

namespace {

class LayoutTest : public UIFixture {};

struct PlaceCase {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // at 1280 x 720
};
// Lets a failing case print its anchors and size instead of raw bytes. It has to share PlaceCase's
// namespace for the test library to find it.
std::ostream& operator<<(std::ostream& o, const PlaceCase& c) {
    return o << "anchors " << c.anchorMin.x << "," << c.anchorMin.y << "-" << c.anchorMax.x << ","
             << c.anchorMax.y << " size " << c.size.x << "x" << c.size.y;
}

class PlacementTest : public UIFixture, public ::testing::WithParamInterface<PlaceCase> {};

// The size is added to the span between the anchors, and the position moves the pivot away from
// the anchor point. For the top-right case the pivot sits at (1280 - 10, 720 - 10) = (1270, 710),
// and taking off the whole 200 x 100 gives (1070, 610). For the stretched case the size is 1280 -
// 40 by 720 - 40, centred, which leaves 20 on each side.
TEST_P(PlacementTest, AnchorsPivotPositionAndSizeGiveTheScreenRect) {
    const PlaceCase& c = GetParam();
    Object& canvas = UIFactory::canvas(scene, "Canvas");
    Object& o = scene.createObject("Element", &canvas);
    RectTransform& rt = o.addComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.size;
    rt.setAnchoredPosition(c.position);
    Rect r = rt.screenRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.w, c.expected.w);
    EXPECT_FLOAT_EQ(r.h, c.expected.h);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        // centred box
        PlaceCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        // bottom-left corner, pivot at its own corner
        PlaceCase{{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        // top-right corner, pivot at its own top-right, pushed in
        PlaceCase{{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {1070, 610, 200, 100}},
        // stretched across with a 20 unit margin
        PlaceCase{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1240, 680}},
        // a bar along the bottom, 60 high
        PlaceCase{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 0, 1280, 60}},
        // a negative size collapses instead of flipping
        PlaceCase{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 30}, {640, 345, 0, 30}}));

TEST_F(LayoutTest, TheCanvasScalesFromTheReferenceScreen) {
    Object& canvas = UIFactory::canvas(scene, "Canvas");
    eng::UIImage& img = UIFactory::image(canvas, "Box", Vec2(0, 0), Vec2(50, 50), Vec2(100, 100));
    struct {
        int w, h;
        // The geometric mean of the width and height ratios to 1280 x 720. For 1920 x 720 these
        // are 1.5 and 1, so the scale is sqrt(1.5), about 1.22.
        float scale;
    } screens[] = {{1280, 720, 1.f}, {2560, 1440, 2.f}, {640, 360, 0.5f}, {1920, 720, std::sqrt(1.5f)}};
    for (auto& s : screens) {
        eng::Screen::setSize(s.w, s.h);
        SCOPED_TRACE(s.w);
        EXPECT_NEAR(canvas.getComponent<eng::Canvas>()->scaleFactor(), s.scale, 1e-5f);
        Rect r = img.screenRect();
        EXPECT_NEAR(r.x, 0.f, 1e-3f);
        EXPECT_NEAR(r.w, 100.f * s.scale, 1e-3f);
        // The transform's own size stays in canvas units, while screenRect is in pixels.
        EXPECT_NEAR(img.rectTransform()->size().x, 100.f, 1e-3f);
    }
}

TEST_F(LayoutTest, MovingTheLocalPositionSlidesThePanel) {
    Object& canvas = UIFactory::canvas(scene, "Canvas");
    Object& panel = UIFactory::element(canvas, "Panel", Vec2(0.5f), Vec2(0), Vec2(200, 100));
    RectTransform& rt = *panel.getComponent<RectTransform>();
    panel.transform().setLocalPosition(eng::Vec3(-300, 40, 0)); // what an animation clip does
    EXPECT_EQ(rt.anchoredPosition(), Vec2(-300, 40));
    // The anchor at 640, moved by -300, less half the width of 200.
    EXPECT_FLOAT_EQ(rt.screenRect().x, 640 - 300 - 100);
    EXPECT_FLOAT_EQ(rt.screenRect().y, 360 + 40 - 50);
    // The link runs both ways: setting the anchored position moves the local one too.
    rt.setAnchoredPosition(Vec2(5, 5));
    EXPECT_EQ(panel.transform().localPosition(), eng::Vec3(5, 5, 0));
}

TEST_F(LayoutTest, ChildrenFollowTheirParentAndItsScale) {
    Object& canvas = UIFactory::canvas(scene, "Canvas");
    Object& panel = UIFactory::element(canvas, "Panel", Vec2(0, 0), Vec2(100, 100), Vec2(200, 200));
    // The position places the pivot, so with this one the panel covers 100 to 300 both ways; with
    // a centred pivot it would start at 0.
    panel.getComponent<RectTransform>()->pivot = Vec2(0);
    Object& inner = UIFactory::element(panel, "Inner", Vec2(1, 1), Vec2(-10, -10), Vec2(20, 20));
    Rect r = inner.getComponent<RectTransform>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, 100 + 200 - 10 - 10);
    EXPECT_FLOAT_EQ(r.y, 100 + 200 - 10 - 10);
    panel.transform().setLocalScale(eng::Vec3(2, 2, 1)); // grows about its pivot, children with it
    r = inner.getComponent<RectTransform>()->screenRect();
    // The panel now reaches from 100 to 500. The inner offset of 10 and half size of 10 double as
    // well, giving 460.
    EXPECT_FLOAT_EQ(r.x, 100 + 400 - 20 - 20);
    EXPECT_FLOAT_EQ(r.w, 40);
}

TEST_F(LayoutTest, ObjectsWithoutARectTransformTakeTheirParentsRect) {
    Object& canvas = UIFactory::canvas(scene, "Canvas");
    Object& panel = UIFactory::element(canvas, "Panel", Vec2(0.5f), Vec2(0), Vec2(200, 100));
    Object& plain = scene.createObject("Plain", &panel);
    // The plain object has no rectangle of its own to ask, hence the static lookup, which gives
    // its parent's: 540 across, 200 wide.
    Rect a = RectTransform::placementOf(plain).rect, b = panel.getComponent<RectTransform>()->screenRect();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.w, b.w);
}

} // namespace
