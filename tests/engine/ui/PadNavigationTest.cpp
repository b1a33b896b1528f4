// Menus on a gamepad: the focus starts on the button nearest the middle, the d-pad and the stick move it
// to the nearest button that way, A presses it, covered buttons and a captured pointer take no part.
#include "UIFixture.h"

#include "engine/input/Cursor.h"
#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/PadNavigation.h"
#include "engine/ui/UIImage.h"

using eng::Button;
using eng::GamepadButton;
using eng::InputState;
using eng::UIFactory;
using eng::Vec2;

namespace {

// Three buttons in a row and one below. `middle` is 10 units from the centre of the screen,
// `below` 200 and the outer two 300, so the focus starts on `middle`.
class PadNavigationTest : public UIFixture {
  protected:
    PadNavigationTest() : canvas(UIFactory::canvas(scene, "Canvas")) {
        left = &UIFactory::button(canvas, "Left", "L", Vec2(0.5f), Vec2(-300, 0), Vec2(160, 60));
        middle = &UIFactory::button(canvas, "Middle", "M", Vec2(0.5f), Vec2(0, 10), Vec2(160, 60));
        right = &UIFactory::button(canvas, "Right", "R", Vec2(0.5f), Vec2(300, 0), Vec2(160, 60));
        below = &UIFactory::button(canvas, "Below", "B", Vec2(0.5f), Vec2(0, -200), Vec2(160, 60));
        // `b` is captured by value, as the loop variable is gone by the time a click arrives.
        for (Button* b : {left, middle, right, below})
            b->onClick.add([this, b] { clicked.push_back(b); });
        // The events in these tests name the same pad, 7. The step afterwards lets the navigation
        // see it and choose its first focus.
        InputState::get().padAdded(7);
        step();
    }
    // The cursor lock is static and would outlive the test that sets it.
    ~PadNavigationTest() override { eng::Cursor::setLocked(false); }
    // Down and up get a frame each, so two presses of the same button in a row count as two.
    void press(GamepadButton b) {
        InputState::get().padButtonEvent(7, b, true);
        step();
        InputState::get().padButtonEvent(7, b, false);
        step();
    }
    Button* focus() { return ui().padNavigation().focused(); }

    eng::Object& canvas;
    Button *left, *middle, *right, *below;
    std::vector<Button*> clicked;
};

TEST_F(PadNavigationTest, TheDpadWalksTheButtonsAndAPressesTheFocusedOne) {
    EXPECT_EQ(focus(), middle);
    EXPECT_TRUE(middle->padFocused);
    EXPECT_EQ(middle->state(), eng::Selectable::State::Highlighted);
    const struct {
        GamepadButton dir;
        Button** to;
    } walk[] = {
        {GamepadButton::DpadRight, &right}, {GamepadButton::DpadRight, &right}, // nothing further right
        {GamepadButton::DpadLeft, &middle}, {GamepadButton::DpadDown, &below},
        {GamepadButton::DpadUp, &middle},   {GamepadButton::DpadLeft, &left}};
    for (const auto& w : walk) {
        press(w.dir);
        EXPECT_EQ(focus(), *w.to) << (*w.to)->object().name();
    }
    // The flag has to leave the old button when the focus moves on.
    EXPECT_FALSE(middle->padFocused);
    press(GamepadButton::A);
    // One click in all: walking over the buttons presses none of them.
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], left);
}

TEST_F(PadNavigationTest, TheLeftStickMovesOnceAndRepeatsWhileHeld) {
    InputState::get().padAxisEvent(7, 0, 1.f); // left stick right
    step();
    EXPECT_EQ(focus(), right);
    // Swinging straight to the other side counts as a new push, without a stop at the centre.
    InputState::get().padAxisEvent(7, 0, -1.f);
    step();
    EXPECT_EQ(focus(), middle);
    // `left` is the end of the row, so a further repeat within this time would leave the focus
    // there as well.
    step(int(0.35f / kDt)); // held: a repeat
    EXPECT_EQ(focus(), left);
    InputState::get().padAxisEvent(7, 0, 0.f);
}

TEST_F(PadNavigationTest, CoveredButtonsAndACapturedPointerTakeNoFocus) {
    // A panel over the middle button hides it from the pointer and the pad alike.
    auto& cover = UIFactory::image(canvas, "Cover", Vec2(0.5f), Vec2(0, 10), Vec2(200, 100));
    // The cover is a later sibling and reaches 20 units past the button on all sides. It hides the
    // button only while it takes rays itself.
    cover.raycastTarget = true;
    step();
    EXPECT_NE(focus(), middle);
    for (const auto& [b, c] : ui().padNavigation().candidates())
        EXPECT_NE(b, middle);

    eng::Cursor::setLocked(true);
    step();
    EXPECT_EQ(focus(), nullptr);
    // With nothing focused, A has no button to press.
    press(GamepadButton::A);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(PadNavigationTest, WithoutAGamepadNothingIsFocused) {
    InputState::get().padRemoved(7);
    step();
    EXPECT_EQ(focus(), nullptr);
    EXPECT_FALSE(middle->padFocused);
}

} // namespace
