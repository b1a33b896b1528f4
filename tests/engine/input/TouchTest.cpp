/*
 * Scripts finger events, steps the fixture one frame at a time and checks what polling through
 * Input then reports. Events enter through ScriptedInput, or straight into InputState, and show up
 * in Input only after a step(). Touches are read by index, which is separate from the finger id,
 * so tests assert the count before relying on an index where it matters.
 */
#include "InputFixture.h"

using eng::Input;
using eng::InputState;
using eng::ScriptedInput;
using eng::Touch;
using eng::TouchPhase;
using eng::Vec2;

namespace {

class TouchTest : public InputFixture {};

struct TouchFrame {
    int count;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

TEST_F(TouchTest, ScriptedFingerGoesThroughEveryPhase) {
    // Events are scheduled relative to the current frame, so the first step() below lands on f + 1
    // and matches the first expected row.
    const long f = frame();
    ScriptedInput::touchDown(3, {100, 50}, f + 1);
    ScriptedInput::touchMove(3, {110, 70}, f + 2);
    ScriptedInput::touchRest(3, f + 3);
    ScriptedInput::touchMove(3, {120, 70}, f + 5);
    ScriptedInput::touchLift(3, f + 6);
    // Nothing is scheduled for f + 4, yet the finger still reports Stationary there. Deltas are
    // against the previous frame: {110, 70} - {100, 50} = {10, 20}.
    const TouchFrame expected[] = {
        {1, TouchPhase::Began, {100, 50}, {0, 0}},      {1, TouchPhase::Moved, {110, 70}, {10, 20}},
        {1, TouchPhase::Stationary, {110, 70}, {0, 0}}, {1, TouchPhase::Stationary, {110, 70}, {0, 0}},
        {1, TouchPhase::Moved, {120, 70}, {10, 0}},     {1, TouchPhase::Ended, {120, 70}, {0, 0}},
    };
    for (const TouchFrame& e : expected) {
        step();
        SCOPED_TRACE(frame());
        ASSERT_EQ(Input::touchCount(), e.count);
        Touch t = Input::getTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.position);
        EXPECT_EQ(t.deltaPosition, e.delta);
    }
    // Ended lasts a single frame, then the touch is gone.
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, RestUndoesAMoveQueuedForTheSameFrame) {
    ScriptedInput::touchDown(0, {10, 10});
    step();
    ScriptedInput::touchMove(0, {30, 10});
    ScriptedInput::touchRest(0);
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).position, Vec2(10, 10));
}

TEST_F(TouchTest, ATapBetweenTwoFramesBeginsThenEnds) {
    InputState::get().fingerDown(0, {5, 5});
    // Down and up both arrive before a step, so the end is held over one frame; otherwise polling
    // code would miss the tap.
    InputState::get().fingerUp(0);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, TwoFingersKeepTheirIdsInTheOrderTheyWentDown) {
    ScriptedInput::touchDown(1, {900, 300});
    ScriptedInput::touchDown(0, {100, 100});
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    // The canceled finger keeps index 0 for one more frame; after that finger 0 moves down from
    // index 1.
    ScriptedInput::touchCancel(1);
    ScriptedInput::touchMove(0, {100, 120});
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Moved);
    step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, ReadingPastTheLastTouchGivesADefaultAndALogLine) {
    step();
    Touch t = Input::getTouch(2);
    // 0 is also a valid finger id, so only the log line tells this default from a real touch.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(eng::Log::contains("Touch index 2 out of range"));
}

TEST_F(TouchTest, LosingFocusCancelsFingersAndReleasesKeys) {
    ScriptedInput::touchDown(0, {1, 1});
    ScriptedInput::holdKey(eng::Key::W);
    step();
    // Takes effect at the next step, where the finger reads Canceled, not Ended.
    InputState::get().releaseAll();
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::getKeyUp(eng::Key::W));
}

} // namespace
