/*
 * Drives buttons, toggles, sliders, scrollbars and scroll views through scripted input and checks
 * the values, notifications and drawing that result. Each test builds its control on the fixture's
 * canvas and changes input or properties. Where the effect depends on the frame loop, it then
 * calls step() before reading the result. Direct setters such as a slider's setValue are checked
 * at once, without a frame. Handlers count calls or collect values, so a missing notification
 * fails a test just as an extra one does.
 */
#include "UIFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIImage.h"

#include <cmath>
#include <vector>

using eng::Object;
using eng::ScriptedInput;
using eng::Slider;
using eng::UIFactory;
using eng::Vec2;
using eng::Vec4;

namespace {

class ControlsTest : public UIFixture {
  protected:
    ControlsTest() : canvas(UIFactory::canvas(scene, "Canvas")) {}
    Object& canvas;
};

TEST_F(ControlsTest, AButtonClicksOnlyWhileInteractable) {
    eng::Button& b = UIFactory::button(canvas, "Play", "Play", Vec2(0.5f), Vec2(0), Vec2(200, 80));
    int clicks = 0;
    b.onClick.add([&] { ++clicks; });
    // The handler removed below would add 10, so a tap that still reached it would leave clicks at
    // 11 instead of 1.
    int second = b.onClick.add([&] { clicks += 10; });
    b.onClick.remove(second);
    step();
    tap(centre(b));
    EXPECT_EQ(clicks, 1);
    b.interactable = false;
    tap(centre(b));
    EXPECT_EQ(clicks, 1);
    b.interactable = true;
    auto& group = canvas.addComponent<eng::CanvasGroup>();
    group.interactable = false;
    tap(centre(b));
    EXPECT_EQ(clicks, 1);
    // The button's own flag is still true here. isInteractable() also takes in the CanvasGroup
    // above it, which is why it differs from the plain field.
    EXPECT_FALSE(b.isInteractable());
    group.interactable = true;
    tap(centre(b));
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TheTargetGraphicIsTintedByState) {
    eng::Button& b = UIFactory::button(canvas, "Play", "Play", Vec2(0.5f), Vec2(0), Vec2(200, 80));
    b.colors.normal = Vec4(1, 1, 1, 1);
    b.colors.highlighted = Vec4(0.9f, 0.9f, 0.9f, 1);
    b.colors.pressed = Vec4(0.5f, 0.5f, 0.5f, 1);
    b.colors.disabled = Vec4(0.3f, 0.3f, 0.3f, 0.5f);
    auto* bg = b.getComponent<eng::UIImage>();
    step();
    EXPECT_EQ(b.state(), eng::Selectable::State::Normal);
    EXPECT_EQ(bg->tint(), b.colors.normal);
    ScriptedInput::setMousePosition(centre(b));
    step();
    EXPECT_EQ(b.state(), eng::Selectable::State::Highlighted);
    EXPECT_EQ(bg->tint(), b.colors.highlighted);
    // The pointer stays over the button, so the pressed colour has to win over the highlighted
    // one.
    ScriptedInput::holdKey(eng::Key::MouseLeft);
    step();
    EXPECT_EQ(bg->tint(), b.colors.pressed);
    ScriptedInput::releaseKey(eng::Key::MouseLeft);
    b.interactable = false;
    step();
    EXPECT_EQ(bg->tint(), b.colors.disabled);
    // The drawn colour carries the tint; the colour field stays the game's.
    const auto& quads = eng::Draw2D::quads();
    ASSERT_FALSE(quads.empty());
    // The tint multiplies the image's colour channel by channel: the disabled red of 0.3 scales
    // color.x, and the disabled alpha of 0.5 comes through whole.
    EXPECT_NEAR(quads.front().color.x, bg->color.x * 0.3f, 1e-5f);
    EXPECT_NEAR(quads.front().color.w, 0.5f, 1e-5f);
}

TEST_F(ControlsTest, AToggleFlipsOnClickAndTellsItsHandlers) {
    eng::Toggle& t = UIFactory::toggle(canvas, "Music", "Music", Vec2(0.5f), Vec2(0), Vec2(300, 60), true);
    std::vector<bool> seen;
    t.onValueChanged.add([&](bool on) { seen.push_back(on); });
    step();
    EXPECT_TRUE(t.graphic->enabled());
    tap(centre(*t.targetGraphic));
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(t.graphic->enabled());
    t.setIsOn(false); // no change, no call
    // Switching on silently makes the next setIsOn(false) a real change. That is why seen holds
    // two falses with no true between them.
    t.setIsOnWithoutNotify(true);
    t.setIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

// One row of the table: the bounds, whether only whole numbers are allowed, the value passed to
// setValue and the value read back.
struct SliderCase {
    float min, max;
    bool whole;
    float set, expected;
};
// GoogleTest prints a failing parameter with this operator, for example "-10..10 whole set 3.4".
std::ostream& operator<<(std::ostream& o, const SliderCase& c) {
    return o << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set;
}

class SliderValueTest : public ControlsTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValueTest, TheValueStaysInRange) {
    const SliderCase& c = GetParam();
    Slider& s = UIFactory::slider(canvas, "S", Vec2(0.5f), Vec2(0), Vec2(400, 40));
    // The bounds and the rounding mode go in before the value, so that setValue works against the
    // case's own range and not the factory's.
    s.setMinValue(c.min);
    s.setMaxValue(c.max);
    s.setWholeNumbers(c.whole);
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected);
}

// Halves round away from zero, so -2.5 gives -3. Rounding must not leave the range either: 2.6 in
// 0.5..2.5 would round to 3, and the answer is 2, the largest whole number that fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValueTest,
    ::testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f}, SliderCase{0, 1, false, -3, 0},
                      SliderCase{0, 1, false, 7, 1}, SliderCase{-10, 10, true, 3.4f, 3},
                      SliderCase{-10, 10, true, 3.6f, 4}, SliderCase{-10, 10, true, -2.5f, -3},
                      SliderCase{0, 5, true, 99, 5}, SliderCase{0.5f, 2.5f, true, 2.6f, 2},
                      SliderCase{0.2f, 0.4f, true, 0.3f, 0}, // no whole number inside
                      SliderCase{10, 0, false, 12, 10}));    // reversed bounds

TEST_F(ControlsTest, MovingABoundPullsTheValueInAndNotifies) {
    Slider& s = UIFactory::slider(canvas, "S", Vec2(0.5f), Vec2(0), Vec2(400, 40), 0, 100, 80);
    std::vector<float> seen;
    s.onValueChanged.add([&](float v) { seen.push_back(v); });
    // The value starts at 80, so a maximum of 50 pulls it down and notifies with 50. The later
    // maximum of 45 does the same with 45, and the silent write of 42 leaves the list at those two
    // entries.
    s.setMaxValue(50);
    EXPECT_FLOAT_EQ(s.value(), 50);
    s.setMinValue(40); // still in range: no call
    s.setMaxValue(45);
    EXPECT_FLOAT_EQ(s.value(), 45);
    s.setValue(45); // unchanged: no call
    s.setValueWithoutNotify(42);
    EXPECT_EQ(seen, (std::vector<float>{50, 45}));
    EXPECT_FLOAT_EQ(s.value(), 42);
}

TEST_F(ControlsTest, TurningOnWholeNumbersRoundsTheValue) {
    Slider& s = UIFactory::slider(canvas, "S", Vec2(0.5f), Vec2(0), Vec2(400, 40), 0, 10, 4.6f);
    s.setWholeNumbers(true);
    EXPECT_FLOAT_EQ(s.value(), 5);
    // A third of 0..10 is 3.3, which shows that the normalized setter goes through the same
    // rounding and gives 3.
    s.setNormalizedValue(0.33f);
    EXPECT_FLOAT_EQ(s.value(), 3);
}

TEST_F(ControlsTest, ANonFiniteSliderValueIsRefused) {
    Slider& s = UIFactory::slider(canvas, "S", Vec2(0.5f), Vec2(0), Vec2(400, 40), 0, 1, 0.5f);
    // NaN compares false with everything, so an ordinary clamp can't be relied on to catch it. The
    // value and the bound both keep what they had, and the refusal is logged.
    s.setValue(NAN);
    s.setMaxValue(INFINITY);
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    EXPECT_FLOAT_EQ(s.maxValue(), 1.f);
    EXPECT_TRUE(eng::Log::contains("refused"));
}

TEST_F(ControlsTest, PressingAndDraggingASliderSetsItsValue) {
    Slider& s = UIFactory::slider(canvas, "S", Vec2(0.5f), Vec2(0), Vec2(400, 40), 0, 100, 0);
    step();
    const eng::Rect r = s.getComponent<eng::RectTransform>()->screenRect();
    // The press alone sets the value, before any movement: a quarter of the way along 0..100 is
    // 25.
    ScriptedInput::touchDown(0, {r.x + r.w * 0.25f, r.y + 20});
    step();
    EXPECT_NEAR(s.value(), 25.f, 0.01f);
    ScriptedInput::touchMove(0, {r.x + r.w * 0.9f, r.y + 80}); // off the bar, still dragging
    step();
    EXPECT_NEAR(s.value(), 90.f, 0.01f);
    // Twice the bar's width is past its end, so the value stops at the maximum instead of reaching
    // 200.
    ScriptedInput::touchMove(0, {r.x + r.w * 2.f, r.y});
    step();
    EXPECT_FLOAT_EQ(s.value(), 100.f);
    ScriptedInput::touchLift(0);
    step();
    // The fill follows the value.
    EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 1.f);
    s.interactable = false;
    // Close to the left end, this tap would drop the value almost to 0 if the slider still took
    // input.
    tap({r.x + 5, r.y + 20});
    EXPECT_FLOAT_EQ(s.value(), 100.f);
}

TEST_F(ControlsTest, AScrollbarKeepsItsValueInRangeAndSnapsToSteps) {
    eng::Scrollbar& bar = UIFactory::scrollbar(canvas, "Bar", Vec2(0.5f), Vec2(0), Vec2(400, 30));
    bar.setValue(1.5f);
    EXPECT_FLOAT_EQ(bar.value(), 1.f);
    bar.setValue(-1.f);
    EXPECT_FLOAT_EQ(bar.value(), 0.f);
    // Five steps span four intervals, so the stops are 0, 0.25, 0.5, 0.75 and 1, and 0.3 lands on
    // 0.25.
    bar.numberOfSteps = 5;
    bar.setValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    bar.numberOfSteps = 0;
    bar.setSize(0.25f);
    bar.setValue(0.f);
    step();
    // Dragging the handle from its middle by half the free track moves it to 0.5.
    const eng::Rect r = bar.getComponent<eng::RectTransform>()->screenRect();
    // At size 0.25 and value 0 the handle covers the first quarter of the bar, so its middle is at
    // 0.125. The free track is the other 0.75; half of it is 0.375, which is also where the
    // handle's left edge ends up.
    const Vec2 grab{r.x + r.w * 0.125f, r.y + r.h * 0.5f};
    ScriptedInput::touchDown(0, grab);
    step();
    EXPECT_FLOAT_EQ(bar.value(), 0.f);
    ScriptedInput::touchMove(0, grab + Vec2(r.w * 0.75f * 0.5f, 0));
    step();
    EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar.handleRect->anchorMin.x, 0.375f, 1e-4f);
    ScriptedInput::touchLift(0);
    step();
}

TEST_F(ControlsTest, AScrollViewIsClampedToItsContentAndCoastsAfterAFling) {
    // Content 1200 wide in a 400 wide view can travel 800, so position 0.5 puts it at -400.
    eng::ScrollRect& view =
        UIFactory::scrollView(canvas, "Levels", Vec2(0.5f), Vec2(0), Vec2(400, 200), 1200);
    std::vector<Vec2> positions;
    view.onValueChanged.add([&](Vec2 n) { positions.push_back(n); });
    step();
    const Vec2 at = centre(view);
    view.setHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(view.content->anchoredPosition().x, -400.f, 1e-3f);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.5f, 1e-5f);
    view.setHorizontalNormalizedPosition(3.f);
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 1.f, 1e-5f);
    // Dragging right past the start stops at the start.
    ScriptedInput::touchDown(0, at);
    step();
    ScriptedInput::touchMove(0, at + Vec2(2000, 0));
    step();
    ScriptedInput::touchLift(0);
    step();
    EXPECT_NEAR(view.horizontalNormalizedPosition(), 0.f, 1e-5f);
    // A quick leftward drag keeps moving after the finger lifts, slowing down.
    ScriptedInput::touchDown(0, at);
    step();
    ScriptedInput::touchMove(0, at - Vec2(60, 0));
    step();
    ScriptedInput::touchLift(0);
    step();
    const float afterLift = view.content->anchoredPosition().x;
    // The drag itself covers 60, so anything beyond -60 shows that the view is already coasting in
    // the frame of the lift.
    EXPECT_LT(afterLift, -60.f);
    step();
    const float v1 = std::fabs(view.velocity().x);
    step(10);
    EXPECT_LT(view.content->anchoredPosition().x, afterLift);
    EXPECT_LT(std::fabs(view.velocity().x), v1);
    EXPECT_FALSE(positions.empty());
}

} // namespace
