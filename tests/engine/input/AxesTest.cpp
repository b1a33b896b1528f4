/*
 * Checks how named axes turn keys, mouse motion, the wheel, pad sticks, touch controls and
 * scripted overrides into the numbers that getAxis and getAxisRaw return. A test usually queues
 * input through ScriptedInput or pushes it into InputState, runs step() so that a frame takes it
 * up, and then reads the axes through Input. That order matters: input given before step() is read
 * after it, except for the touch controls, which show in the frame already running. Rates are
 * checked against kDt, a sixtieth of a second, so 3 units a second is 0.05 a frame.
 */
#include "InputFixture.h"

#include <cmath>

using eng::Input;
using eng::InputState;
using eng::Key;
using eng::ScriptedInput;
using eng::Vec2;

namespace {

class AxesTest : public InputFixture {};

// The raw value jumps to 1 at once while the smoothed one gains 0.05 a frame. One step and then 19
// more make 20 frames, and 20 * 0.05 = 1.
TEST_F(AxesTest, KeysEaseInBySensitivityAndOutByGravity) {
    ScriptedInput::holdKey(Key::D);
    step();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 3.f * kDt, 1e-5f);
    step(19); // 3 units a second reach 1 after a third of a second
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1.f, 1e-5f);
    ScriptedInput::releaseKey(Key::D);
    step();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1.f - 3.f * kDt, 1e-5f);
    // After one released frame 0.95 is left, which takes 19 more frames to use up. Running 30 goes
    // past that point, so the exact 0 shows that the value stops there and doesn't turn negative.
    step(30);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
}

TEST_F(AxesTest, TheOppositeKeySnapsThroughZero) {
    ScriptedInput::holdKey(Key::W);
    step(30);
    ScriptedInput::releaseKey(Key::W);
    ScriptedInput::holdKey(Key::S);
    // Easing alone would leave the axis at 0.95 here. The snap drops the old 1 to 0 first, so one
    // frame of S gives -0.05.
    step();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), -1.f);
    EXPECT_NEAR(Input::getAxis("Vertical"), -3.f * kDt, 1e-5f);
}

TEST_F(AxesTest, BothKeysCancel) {
    ScriptedInput::holdKey(Key::Left);
    ScriptedInput::holdKey(Key::Right);
    step();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.f);
}

// One row of the look tests. The expected value is pixels * 0.1 * sensitivity, and inverting flips
// the sign of y only.
struct LookCase {
    float sensitivity;
    bool invert;
    Vec2 mouse; // pixels, y up
    float x, y; // expected "Mouse X", "Mouse Y"
};
// GoogleTest prints the parameter with this operator when a case fails; without it the report
// would show raw bytes.
std::ostream& operator<<(std::ostream& o, const LookCase& c) {
    return o << "sensitivity " << c.sensitivity << (c.invert ? " inverted" : "") << " move " << c.mouse.x
             << "," << c.mouse.y;
}

class LookAxesTest : public InputFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAxesTest, MouseMotionScaledBySensitivityAndInvertY) {
    const LookCase& c = GetParam();
    Input::setMouseSensitivity(c.sensitivity);
    Input::setInvertY(c.invert);
    ScriptedInput::moveMouse(c.mouse);
    step();
    EXPECT_NEAR(Input::getAxis("Mouse X"), c.x, 1e-5f);
    EXPECT_NEAR(Input::getAxisRaw("Mouse Y"), c.y, 1e-5f);
    step(); // deltas last one frame
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.f);
}

// Row three gives -4 * 0.1 * 2.5 = -1 and 8 * 0.1 * 2.5 = 2. Row four gives -10 * 0.1 * 2 = -2,
// which inverting turns into 2. In the last row a sensitivity of 1000 would read 100 without the
// clamp.
INSTANTIATE_TEST_SUITE_P(Settings, LookAxesTest,
                         ::testing::Values(LookCase{1.f, false, {10, 20}, 1.f, 2.f},
                                           LookCase{1.f, true, {10, 20}, 1.f, -2.f},
                                           LookCase{2.5f, false, {-4, 8}, -1.f, 2.f},
                                           LookCase{2.f, true, {0, -10}, 0.f, 2.f},
                                           LookCase{1000.f, false, {1, 0}, 10.f, 0.f})); // clamped to 100

TEST_F(AxesTest, BadSensitivityIsRefused) {
    Input::setMouseSensitivity(2.f);
    // NaN compares false with every number, so a plain range clamp need not catch it. The setter
    // has to keep the earlier 2 and log the refusal.
    Input::setMouseSensitivity(NAN);
    EXPECT_FLOAT_EQ(Input::mouseSensitivity(), 2.f);
    EXPECT_TRUE(eng::Log::contains("Mouse sensitivity"));
}

TEST_F(AxesTest, TheWheelReadsATenthPerNotch) {
    ScriptedInput::scrollWheel(-2.f);
    step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -2.f);
    EXPECT_NEAR(Input::getAxis("Mouse ScrollWheel"), -0.2f, 1e-6f);
}

TEST_F(AxesTest, AnOverrideWinsUntilClearedAndIgnoresTheSettings) {
    Input::setInvertY(true);
    ScriptedInput::setAxis("Mouse Y", 0.5f);
    // Inverted, this motion alone would read -10, so a 0.5 can only come from the override.
    ScriptedInput::moveMouse({0, 100});
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse Y"), 0.5f);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.5f); // it holds across frames
    ScriptedInput::clearAxis("Mouse Y");
    ScriptedInput::moveMouse({0, 10});
    step();
    // The 10 pixels give 1, inverted to -1: the setting was kept while the override hid it, and
    // the earlier 100 pixels were not saved up.
    EXPECT_NEAR(Input::getAxis("Mouse Y"), -1.f, 1e-5f);
}

TEST_F(AxesTest, OverridesAtLaterFramesLandOnThoseFrames) {
    const long f = frame();
    // The last argument is an absolute frame number, not a delay. The override covers f + 2 and f
    // + 3, and the clear already shows in f + 4.
    ScriptedInput::setAxis("Horizontal", -0.25f, f + 2);
    ScriptedInput::clearAxis("Horizontal", f + 4);
    const float expected[] = {0.f, -0.25f, -0.25f, 0.f};
    for (float e : expected) {
        step();
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), e) << "frame " << frame();
    }
}

TEST_F(AxesTest, SticksHaveARadialDeadZoneAndPointUp) {
    InputState& s = InputState::get();
    // The arguments are the pad's id, the axis number and the value. Axes 0 and 1 are the left
    // stick's x and y, with y pointing down as in SDL.
    s.padAxisEvent(1, 0, 0.15f); // inside the 0.2 dead zone
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
    s.padAxisEvent(1, 0, 1.f);
    s.padAxisEvent(1, 1, 0.f);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.f); // analog values aren't smoothed
    s.padAxisEvent(1, 0, 0.f);
    s.padAxisEvent(1, 1, -0.6f); // SDL's up
    step();
    EXPECT_NEAR(Input::getAxisRaw("Vertical"), 0.5f, 1e-5f); // (0.6 - 0.2) / 0.8
    EXPECT_NEAR(Input::getGamepadAxis(eng::GamepadAxis::LeftY), 0.5f, 1e-5f);
}

// Axes 2 and 3 are the right stick. It has no pixels to count, so a full push is worth 60 units a
// second, or 1 in a frame of kDt.
TEST_F(AxesTest, TheRightStickTurnsAtARateAndHonoursInvertY) {
    InputState& s = InputState::get();
    Input::setInvertY(true);
    s.padAxisEvent(1, 3, -1.f); // pushed up
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    EXPECT_NEAR(Input::getAxis("Mouse Y"), -60.f * kDt, 1e-4f);
    s.padAxisEvent(1, 3, 0.f);
    s.padAxisEvent(1, 2, 1.f);
    step();
    EXPECT_NEAR(Input::getAxis("Mouse X"), 60.f * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 0.f);
    // Axis 2 is still at 1, so the stick's vector is about 1.41 long. The turn must still have
    // length 1, about 0.71 on each axis.
    s.padAxisEvent(1, 3, -1.f); // a diagonal is no faster than straight
    step();
    EXPECT_NEAR(glm::length(eng::Vec2(Input::getAxis("Mouse X"), Input::getAxis("Mouse Y"))), 60.f * kDt,
                1e-4f);
}

TEST_F(AxesTest, OnScreenControlsShowInTheRunningFrame) {
    step();
    InputState& s = InputState::get();
    s.setTouchAxis("Horizontal", -0.5f);
    s.addTouchAxisDelta("Mouse X", 0.3f);
    s.setTouchButton("Fire1", true);
    // No step() comes between setting and reading, because touch controls act on the current
    // frame.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.3f);
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.5f); // a stick holds its level
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);      // a look delta lasts one frame
    EXPECT_TRUE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::getButtonDown("Fire1"));
    s.setTouchButton("Fire1", false);
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
}

TEST_F(AxesTest, AnUnknownAxisReadsZeroAndIsLoggedOnce) {
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Strafe"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Strafe"), 0.f);
    // Both reads above miss, yet one message is logged, so a game polling a wrong name doesn't
    // fill the log.
    EXPECT_EQ(eng::Log::count("'Strafe' is not bound"), 1);
}

// The refused override leaves the axis to its own sources, which read 0 here as the mouse hasn't
// moved.
TEST_F(AxesTest, ANonFiniteOverrideIsRefused) {
    ScriptedInput::setAxis("Mouse X", INFINITY);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    EXPECT_TRUE(eng::Log::contains("refused"));
}

} // namespace
