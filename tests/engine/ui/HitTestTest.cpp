/*
 * Checks which graphic a screen point lands on when boxes, canvases and masks overlap. The fixture
 * lays a 200 unit box over part of a 400 unit one; a test then changes something, such as sibling
 * order, sort order or a component's enabled state, and asks the raycast again. No frame is
 * stepped in between, so a change has to count at the very next query.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIImage.h"

using eng::Object;
using eng::UIFactory;
using eng::UIImage;
using eng::Vec2;

namespace {

class HitTest : public UIFixture {
  protected:
    // Two overlapping boxes on one canvas, `back` drawn first.
    HitTest()
        : canvas(UIFactory::canvas(scene, "Canvas")),
          back(UIFactory::image(canvas, "Back", Vec2(0.5f), Vec2(0), Vec2(400, 400))),
          front(UIFactory::image(canvas, "Front", Vec2(0.5f), Vec2(50, 0), Vec2(200, 200))) {}
    eng::Graphic* at(Vec2 p) { return ui().raycast(p); }

    Object& canvas;
    UIImage& back;
    UIImage& front;
    // The centre of `front`, which spans 590 to 790 across and 260 to 460 up. `back` spans 440 to
    // 840 and 160 to 560.
    const Vec2 overlap{690, 360};
    // Left of 590, where `front` begins, but still inside `back`.
    const Vec2 backOnly{480, 360};
};

TEST_F(HitTest, TheLaterSiblingIsOnTop) {
    EXPECT_EQ(at(overlap), &front);
    EXPECT_EQ(at(backOnly), &back);
    EXPECT_EQ(at(Vec2(10, 10)), nullptr);
    front.object().transform().setSiblingIndex(0); // now drawn first, under the other
    EXPECT_EQ(at(overlap), &back);
}

TEST_F(HitTest, AHigherSortOrderWinsWhateverTheCreationOrder) {
    Object& low = UIFactory::canvas(scene, "Low", -5);
    UIImage& lowImg = UIFactory::image(low, "Cover", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    EXPECT_EQ(at(overlap), &front); // created later, but sorted under
    Object& high = UIFactory::canvas(scene, "High", 5);
    UIImage& highImg = UIFactory::image(high, "Cover", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    EXPECT_EQ(at(overlap), &highImg);
    // Drops it below the fixture's canvas, whose own order lies between -5 and 5.
    high.getComponent<eng::Canvas>()->sortOrder = -10;
    EXPECT_EQ(at(overlap), &front);
    canvas.getComponent<eng::Canvas>()->setEnabled(false);
    EXPECT_EQ(at(overlap), &lowImg); // -5 is above -10
}

// Turning a canvas off and on again counts as enabling it last, so it moves over `other` without
// either sort order changing.
TEST_F(HitTest, EqualSortOrdersPutTheLaterEnabledCanvasOnTop) {
    Object& other = UIFactory::canvas(scene, "Other");
    UIImage& cover = UIFactory::image(other, "Cover", Vec2(0.5f), Vec2(0), Vec2(1280, 720));
    EXPECT_EQ(at(overlap), &cover);
    canvas.getComponent<eng::Canvas>()->setEnabled(false);
    canvas.getComponent<eng::Canvas>()->setEnabled(true);
    EXPECT_EQ(at(overlap), &front);
}

TEST_F(HitTest, WhatLetsThePointerThrough) {
    front.object().addComponent<eng::CanvasGroup>();
    eng::CanvasGroup& group = *front.object().getComponent<eng::CanvasGroup>();
    struct Case {
        const char* what;
        std::function<void(bool)> set; // true applies the change, false undoes it
        bool passes;
    };
    const Case cases[] = {
        {"not a raycast target", [&](bool on) { front.raycastTarget = !on; }, true},
        {"disabled", [&](bool on) { front.setEnabled(!on); }, true},
        {"inactive", [&](bool on) { front.object().setActive(!on); }, true},
        {"a group letting rays through", [&](bool on) { group.blocksRaycasts = !on; }, true},
        {"a transparent group", [&](bool on) { group.setAlpha(on ? 0.f : 1.f); }, false},
    };
    // The rows share `front` and its group, so a row has to undo its change and leave `front` on
    // top before the next one runs.
    for (const Case& c : cases) {
        c.set(true);
        EXPECT_EQ(at(overlap), c.passes ? static_cast<eng::Graphic*>(&back) : &front) << c.what;
        c.set(false);
        EXPECT_EQ(at(overlap), &front) << "after " << c.what;
    }
}

TEST_F(HitTest, ADisabledRaycasterOrCanvasTakesNoPointers) {
    canvas.getComponent<eng::GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(at(overlap), nullptr);
    // Back on first, so that the second check depends on the canvas alone.
    canvas.getComponent<eng::GraphicRaycaster>()->setEnabled(true);
    canvas.getComponent<eng::Canvas>()->setEnabled(false);
    EXPECT_EQ(at(overlap), nullptr);
}

// `window` spans 0 to 100 both ways and `big`, centred in it, -450 to 550. The point (500, 360) is
// therefore inside `big` by its own rectangle, and it is the mask that hands the hit to `back`.
TEST_F(HitTest, AMaskClipsHitsBelowIt) {
    Object& window = UIFactory::element(canvas, "Window", Vec2(0, 0), Vec2(50, 50), Vec2(100, 100));
    window.addComponent<eng::RectMask>();
    UIImage& big = UIFactory::image(window, "Big", Vec2(0.5f), Vec2(0), Vec2(1000, 1000));
    EXPECT_EQ(at(Vec2(50, 50)), &big);
    EXPECT_EQ(at(Vec2(500, 360)), &back); // inside the big image, outside its mask
}

} // namespace
