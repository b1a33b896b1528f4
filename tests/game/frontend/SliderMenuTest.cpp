// The level carousel: bands and rest positions, the buttons' steps, snapping and the enlarged centred slide.
#include "game/frontend/SliderMenu.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

// Builds a small carousel of twelve slides by hand. A slide is 200 wide with a margin of 10 on
// each side, so the slides sit 220 apart and the 660 wide view holds three.
class Carousel : public HeadlessFixture {
  protected:
    Carousel() : HeadlessFixture(kFrame) {}
    void SetUp() override {
        useInput();
        eng::Scene& s = engine.scene();
        eng::Object& canvas = eng::UIFactory::canvas(s, "Canvas");
        view = &eng::UIFactory::scrollView(canvas, "Strip", eng::Vec2(0.5f), eng::Vec2(0),
                                           eng::Vec2(660, 200), 100);
        // Without inertia the strip doesn't coast, so movement after a release comes from the
        // slider's snapping.
        view->inertia = false;
        bar = &eng::UIFactory::scrollbar(canvas, "Bar", eng::Vec2(0.5f), eng::Vec2(0, -150),
                                         eng::Vec2(660, 14));
        view->horizontalScrollbar = bar;
        slider = &canvas.addComponent<SliderMenu>();
        slider->HorizontalScrollBar = bar;
        slider->ScrollContent = view->content;
        slider->Element_Width = 200;
        slider->Element_Height = 120;
        slider->Element_Margin = 10;
        slider->Element_Scale = 1.3f;
        slider->Transition_In = slider->Transition_Out = 0.2f;
        for (int i = 0; i < 12; ++i) {
            // The slides start at 50 by 50, so the 200 by 120 checked later can only come from the
            // slider's layout.
            eng::Object& o = eng::UIFactory::element(view->content->object(), "Slide", eng::Vec2(0.f, 0.5f),
                                                     eng::Vec2(0), eng::Vec2(50));
            slider->LevelThumbnails.emplace_back(&o);
        }
        // The first frame starts the slider, which sets its step size and places the slides.
        engine.frame(kFrame);
    }
    float scaleOf(int i) const { return slider->LevelThumbnails[size_t(i)]->transform().localScale().x; }
    eng::ScrollRect* view = nullptr;
    eng::Scrollbar* bar = nullptr;
    SliderMenu* slider = nullptr;
};

TEST_F(Carousel, StartLaysTheSlidesOutSideBySide) {
    EXPECT_FLOAT_EQ(slider->ScrollSteps, 1.f / 11.f);
    for (int i = 0; i < 12; ++i) {
        auto p = slider->LevelThumbnails[size_t(i)]->transform().localPosition();
        // Slide 0 sits at 3 * 110 = 330, the middle of the 660 wide view, and slide 1 at 550, one
        // spacing of 220 further on.
        EXPECT_FLOAT_EQ(p.x, float(2 * i + 3) * 110.f) << i;
        EXPECT_FLOAT_EQ(p.z, 10.f);
        EXPECT_EQ(slider->LevelThumbnails[size_t(i)]->getComponent<eng::RectTransform>()->sizeDelta,
                  eng::Vec2(200, 120));
    }
    // Fourteen widths for twelve slides leave one empty place at either end, which lets the first
    // and last slides reach the middle.
    EXPECT_EQ(view->content->sizeDelta, eng::Vec2(220.f * 14.f, 120.f));
}

TEST_F(Carousel, EachSlideOwnsTheBandAroundItsRestPosition) {
    const float s = 1.f / 11.f;
    struct Case {
        float v;
        int slide;
    };
    // Bands change halfway between two rest positions, and the halfway point itself still belongs
    // to the lower slide. So 5.4 steps gives slide 5 and 10.6 gives slide 11.
    for (const Case c : {Case{0.f, 0}, Case{0.5f * s, 0}, Case{0.5f * s + 1e-4f, 1}, Case{s, 1},
                         Case{5.4f * s, 5}, Case{10.6f * s, 11}, Case{1.f, 11}})
        EXPECT_EQ(slider->bandOf(c.v), c.slide) << c.v;
    EXPECT_FLOAT_EQ(slider->restOf(4), 4.f * s);
}

TEST_F(Carousel, ButtonsStepOneSlideAndStayInRange) {
    // Already at the first slide, so the step back is held at 0.
    slider->PreviousButton();
    EXPECT_FLOAT_EQ(slider->k, 0.f);
    slider->NextButton();
    // Two presses with no frame between them still add up, because each moves the target and not
    // the bar.
    slider->NextButton();
    EXPECT_NEAR(slider->k, 2.f / 11.f, 1e-5f);
    EXPECT_TRUE(slider->ButtonClicked);
    engine.runFrames(120, kFrame);
    EXPECT_NEAR(bar->value(), 2.f / 11.f, 2e-3f);
    EXPECT_EQ(slider->centred(), 2);
    // Fourteen more steps from slide 2 would pass the end, so the target has to stop at 1, the
    // last slide.
    for (int i = 0; i < 14; ++i)
        slider->NextButton();
    EXPECT_FLOAT_EQ(slider->k, 1.f);
}

// At 3.3 steps the nearest slide is 3, so the bar settles on 3/11 and only that slide grows to
// 1.3.
TEST_F(Carousel, ALooseScrollSnapsToTheNearestSlideAndEnlargesIt) {
    bar->setValue(3.3f / 11.f);
    // A drag takes over from the buttons: it clears their flag, and the target then follows the
    // scroll position.
    slider->ContentDrag();
    EXPECT_FALSE(slider->ButtonClicked);
    engine.runFrames(120, kFrame);
    EXPECT_NEAR(bar->value(), 3.f / 11.f, 2e-3f);
    EXPECT_NEAR(slider->k, 3.f / 11.f, 2e-3f);
    EXPECT_NEAR(scaleOf(3), 1.3f, 1e-3f);
    EXPECT_NEAR(scaleOf(2), 1.f, 1e-3f);
    EXPECT_NEAR(scaleOf(4), 1.f, 1e-3f);
    // The centred slide draws above its neighbours.
    auto& t = slider->LevelThumbnails[3]->transform();
    // Later siblings are drawn on top, so the enlarged slide has to be the last child of its
    // parent.
    EXPECT_EQ(t.parent()->child(t.parent()->childCount() - 1), &t);
}

TEST_F(Carousel, AFingerOnTheScreenHoldsTheStripWhereItIs) {
    bar->setValue(3.3f / 11.f);
    eng::ScriptedInput::touchDown(1, eng::Vec2(5, 5)); // off the strip: only the finger's presence counts
    // Half a second would be long enough for a snap to show, yet the bar must stay at 3.3 steps
    // until the finger lifts.
    engine.runFrames(30, kFrame);
    EXPECT_NEAR(bar->value(), 3.3f / 11.f, 1e-4f);
    eng::ScriptedInput::touchLift(1);
    engine.runFrames(120, kFrame);
    EXPECT_NEAR(bar->value(), 3.f / 11.f, 2e-3f);
}

// The setting is read while frames run, so switching it either way takes effect on the next one.
TEST_F(Carousel, TheScrollbarShowsOnlyWhenAskedTo) {
    slider->Enable_Show_ScrollBar = false;
    engine.frame(kFrame);
    EXPECT_FALSE(bar->object().activeSelf());
    slider->Enable_Show_ScrollBar = true;
    engine.frame(kFrame);
    EXPECT_TRUE(bar->object().activeSelf());
}

} // namespace
