/*
 * Checks the on-screen touch pads, first one TouchScreenVal at a time, then four of them driving a
 * rifle rig through FPSInputControllerMobile. Injected touches take effect at the next step, so
 * the tests follow the order inject, step, then ask the pad or look at the rig. Two vertical
 * directions meet here: touches count y up from the bottom of the screen, pad areas count y down
 * from the top, and touchAt converts between them. A lifted finger still shows as ended for one
 * frame, which is why tests step again before they put down the next one.
 */
#include "RifleFixture.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "game/rifle/FPSInputControllerMobile.h"
#include "game/rifle/TouchScreenVal.h"

using eng::Rect;
using eng::ScriptedInput;
using eng::Vec2;

namespace {

// Reuses the rifle fixture for its screen and scripted input; the single-pad tests build no rig.
class TouchPadTest : public RifleFixture {
  protected:
    // Touch positions are y up; this turns a pad point (y down) into one.
    static Vec2 touchAt(float x, float padY) { return {x, float(eng::Screen::height()) - padY}; }
};

// The expected top left corner in pixels, y down, for one anchor on the 1280x720 screen.
struct LayoutCase {
    TouchPosition position;
    float left, top;
};

// The offset keeps its sign at every anchor: -20 moves a pad off the screen at the left and top,
// but inwards at the right and bottom. Worked through for x: left -20, middle 640 - 20 - 50 = 570,
// right 1280 - 20 - 100 = 1160. For y the middle is 360 - 20 - 50 = 290 and the bottom 720 - 20 -
// 100 = 600.
TEST_F(TouchPadTest, PadsAreLaidOutFromTheirAnchor) {
    const Rect area{-20, -20, 100, 100};
    const LayoutCase cases[] = {
        {TouchPosition::Top, 570, -20},          {TouchPosition::Middle, 570, 290},
        {TouchPosition::Bottom, 570, 600},       {TouchPosition::TopLeft, -20, -20},
        {TouchPosition::TopRight, 1160, -20},    {TouchPosition::MiddleLeft, -20, 290},
        {TouchPosition::MiddleRight, 1160, 290}, {TouchPosition::BottomLeft, -20, 600},
        {TouchPosition::BottomRight, 1160, 600},
    };
    for (const LayoutCase& c : cases) {
        TouchScreenVal pad(area, c.position);
        SCOPED_TRACE(int(c.position));
        EXPECT_FLOAT_EQ(pad.AreaTouch.x, c.left);
        EXPECT_FLOAT_EQ(pad.AreaTouch.y, c.top);
        EXPECT_FLOAT_EQ(pad.AreaTouch.w, 100.f);
        EXPECT_FLOAT_EQ(pad.AreaTouch.h, 100.f);
        // The knob rests at the centre of the area, half of 100 from each side.
        EXPECT_EQ(pad.buttonPositionInitial, Vec2(c.left + 50, c.top + 50));
    }
}

// An odd screen shows the rounding: 1281 / 2 is cut to 640 while 101 / 2 stays 50.5, so the pad
// starts at 589.5. Exact halves for both would give 590.
TEST_F(TouchPadTest, ScreenHalvesAreWholePixelsPadHalvesAreExact) {
    eng::Screen::setSize(1281, 721);
    TouchScreenVal pad({0, 0, 101, 51}, TouchPosition::Middle);
    EXPECT_FLOAT_EQ(pad.AreaTouch.x, 640.f - 50.5f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.y, 360.f - 25.5f);
    TouchScreenVal empty;
    EXPECT_EQ(empty.Position, TouchPosition::Middle);
}

TEST_F(TouchPadTest, TheBottomRightExampleCoversItsCorner) {
    TouchScreenVal pad({-20, -20, 100, 100}, TouchPosition::BottomRight);
    EXPECT_FLOAT_EQ(pad.AreaTouch.x, 1160.f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.x + pad.AreaTouch.w, 1260.f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.y, 600.f);
    EXPECT_FLOAT_EQ(pad.AreaTouch.y + pad.AreaTouch.h, 700.f);
    step();
    ScriptedInput::touchDown(0, {1200, 50}); // y from the bottom: 670 from the top
    step();
    EXPECT_TRUE(pad.OnTouchPress());
    ScriptedInput::touchLift(0);
    step();
    // A height of 20 is 700 from the top, so this point lies on the left and the bottom edge at
    // once.
    ScriptedInput::touchDown(1, {1160, 20}); // on the corner: edges count
    step();
    EXPECT_TRUE(pad.OnTouchPress());
    ScriptedInput::touchLift(1);
    step();
    // One pixel further left is outside, which pins the edge from the other side.
    ScriptedInput::touchDown(2, {1159, 50});
    step();
    EXPECT_FALSE(pad.OnTouchPress());
}

// The answer depends on the touch's phase as well as its place: began and stationary count as a
// press, moved does not, even though the finger is still on the pad.
TEST_F(TouchPadTest, PressHoldsForBeganAndRestingTouchesNotForSliding) {
    TouchScreenVal pad({0, 0, 200, 200}, TouchPosition::TopLeft);
    step();
    ScriptedInput::touchDown(0, touchAt(100, 100));
    step();
    EXPECT_TRUE(pad.OnTouchPress());
    EXPECT_TRUE(pad.IsPressed);
    step(); // resting
    ASSERT_EQ(eng::Input::getTouch(0).phase, eng::TouchPhase::Stationary);
    EXPECT_TRUE(pad.OnTouchPress());
    ScriptedInput::touchMove(0, touchAt(120, 100));
    step();
    EXPECT_FALSE(pad.OnTouchPress());
    EXPECT_FALSE(pad.IsPressed);
    // Resting again brings the press back without a new touch.
    ScriptedInput::touchRest(0);
    step();
    EXPECT_TRUE(pad.OnTouchPress());
    // A second finger sliding elsewhere clears the pressed look too.
    ScriptedInput::touchDown(1, touchAt(900, 500));
    step();
    ScriptedInput::touchMove(1, touchAt(950, 500));
    step();
    // The return value and the flag part ways here: finger 0 still rests on the pad, so the press
    // holds, while the sliding finger 1 has cleared IsPressed.
    EXPECT_TRUE(pad.OnTouchPress());
    EXPECT_FALSE(pad.IsPressed);
}

// A finger that is down gives no release yet; the frame in which it ends or is cancelled does,
// provided it was on the pad. The last case ends at x 600, outside the 200 wide area.
TEST_F(TouchPadTest, ReleaseIsAnEndedOrCancelledTouchOnThePad) {
    TouchScreenVal pad({0, 0, 200, 200}, TouchPosition::TopLeft);
    step();
    struct Case {
        Vec2 at;
        bool cancel;
        bool released;
    };
    const Case cases[] = {
        {touchAt(50, 50), false, true}, {touchAt(50, 50), true, true}, {touchAt(600, 50), false, false}};
    int finger = 0;
    for (const Case& c : cases) {
        ScriptedInput::touchDown(finger, c.at);
        step();
        EXPECT_FALSE(pad.OnTouchRelease());
        if (c.cancel)
            ScriptedInput::touchCancel(finger);
        else
            ScriptedInput::touchLift(finger);
        step();
        EXPECT_EQ(pad.OnTouchRelease(), c.released) << finger;
        // Lets the ended touch drop out, so it can't count as a release for the next case.
        step();
        ++finger;
    }
}

// The pad returns the gap between the finger and a point that trails it, and the point then makes
// up half of that gap. A drag from (100, 200) to (140, 180) gives (40, -20), then (20, -10), (10,
// -5) and (5, -2.5) while the finger rests. The pad is asked once per frame, as the reader does
// it.
TEST_F(TouchPadTest, TheAimDragClosesHalfTheGapEachFrame) {
    TouchScreenVal pad({0, 0, 400, 400}, TouchPosition::TopLeft);
    step();
    ScriptedInput::touchDown(0, touchAt(100, 200));
    step();
    EXPECT_EQ(pad.OnDragDirection(true), Vec2(0)); // a touch that began gives nothing yet
    ScriptedInput::touchMove(0, touchAt(140, 180));
    step();
    EXPECT_EQ(pad.OnDragDirection(true), Vec2(40, -20)); // pixels, y down
    EXPECT_EQ(pad.buttonPosition, Vec2(140, 180));
    EXPECT_TRUE(pad.IsPressed);
    const Vec2 halves[] = {{20, -10}, {10, -5}, {5, -2.5f}};
    for (const Vec2& h : halves) {
        step(); // resting: the view keeps turning, half as much each frame
        EXPECT_EQ(pad.OnDragDirection(true), h);
    }
    ScriptedInput::touchLift(0);
    step();
    step();
    EXPECT_EQ(pad.OnDragDirection(true), Vec2(0));
    // With no finger down the knob is back at the centre of the area, (200, 200).
    EXPECT_EQ(pad.buttonPosition, pad.buttonPositionInitial);
}

// The stick returns a unit vector, so just the direction of the drag matters: 8 and 250 pixels to
// the right both give (1, 0), and (-60, -60) divided by its length 84.85 gives -0.7071 on both
// axes. Unlike the aim drag, the result has y up.
TEST_F(TouchPadTest, TheMoveStickGivesFullStrengthWhateverTheDragLength) {
    TouchScreenVal pad({0, 0, 600, 600}, TouchPosition::TopLeft);
    step();
    struct Case {
        Vec2 delta; // in touch coordinates, y up
        Vec2 expected;
    };
    const Case cases[] = {
        {{8, 0}, {1, 0}}, {{250, 0}, {1, 0}}, {{0, 30}, {0, 1}}, {{-60, -60}, {-0.70710677f, -0.70710677f}}};
    int finger = 0;
    for (const Case& c : cases) {
        // The start is the middle of the 600 pixel pad, so the longest drag, to x 550, still ends
        // inside it.
        const Vec2 start = touchAt(300, 300);
        ScriptedInput::touchDown(finger, start);
        step();
        EXPECT_EQ(pad.OnTouchDirection(false), Vec2(0));
        ScriptedInput::touchMove(finger, start + c.delta);
        step();
        const Vec2 d = pad.OnTouchDirection(false);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << finger;
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f) << finger;
        step(); // still held where it went: the stick keeps its direction
        const Vec2 held = pad.OnTouchDirection(false);
        EXPECT_NEAR(held.x, c.expected.x, 1e-5f);
        ScriptedInput::touchLift(finger);
        // Two frames: one in which the touch ends and one without it, so the next finger starts
        // alone.
        step(2);
        ++finger;
    }
}

TEST_F(TouchPadTest, DrawFillsTheAreaAndGrowsTheKnobWhilePressed) {
    auto tex = eng::Texture::create(eng::Image(4, 4), "pad");
    TouchScreenVal pad({10, 10, 100, 80}, TouchPosition::BottomLeft);
    pad.ImgBG = tex;
    pad.ImgButton = tex;
    step();
    pad.Draw();
    // One quad for the background and one for the knob, in that order; the indices below depend on
    // it.
    ASSERT_EQ(eng::Draw2D::quads().size(), 2u);
    const Rect bg = eng::Draw2D::quads()[0].rect;
    // Anchored bottom left with a downward offset of 10: in the 2D list (y up) it starts 10 below the screen.
    EXPECT_FLOAT_EQ(bg.x, 10.f);
    EXPECT_FLOAT_EQ(bg.y, 720.f - (10.f + 720.f - 80.f) - 80.f);
    EXPECT_FLOAT_EQ(bg.w, 100.f);
    EXPECT_FLOAT_EQ(eng::Draw2D::quads()[1].rect.w, 50.f);

    ScriptedInput::touchDown(0, touchAt(60, 700));
    step();
    // Draw doesn't ask for touches itself. This call sets IsPressed, which makes the knob grow
    // from 50 to 75.
    pad.OnTouchPress();
    pad.Draw();
    // The knob is the last quad a Draw adds, so back() finds it even if quads from the first Draw
    // are still listed.
    EXPECT_FLOAT_EQ(eng::Draw2D::quads().back().rect.w, 75.f);

    eng::Screen::setSize(1920, 1080); // the pad follows the screen
    pad.Draw();
    // Draw works the area out again from the anchor: the top moves from 650 to 1010 without a new
    // pad being made.
    EXPECT_FLOAT_EQ(pad.AreaTouch.y, 10.f + 1080.f - 80.f);
}

// ---- The pad reader on a rig ----

class TouchReaderTest : public TouchPadTest {
  protected:
    // Leaves out the desktop reader so that the pads alone drive the rig. The motor is added by
    // hand because the rig's own option would bring a character controller and ground with it.
    void SetUp() override {
        rig = buildRig({.input = false});
        motor = &rig.root->addComponent<CharacterMotor>();
        reader = &rig.root->addComponent<FPSInputControllerMobile>();
        reader->touchMove.emplace(Rect{0, 0, 400, 400}, TouchPosition::BottomLeft);
        reader->touchAim.emplace(Rect{0, 0, 400, 400}, TouchPosition::BottomRight);
        reader->touchShoot.emplace(Rect{0, 0, 100, 100}, TouchPosition::TopRight);
        reader->touchZoom.emplace(Rect{0, 0, 100, 100}, TouchPosition::TopLeft);
        // A negative interval lets the rifle fire at once and on every frame, so bullets can be
        // counted against frames without settle().
        rig.gun->FireRate = -1.f;
        rig.gun->SemiAuto = true;
        rig.gun->Shell.clear();
        step();
    }
    Rig rig;
    CharacterMotor* motor = nullptr;
    FPSInputControllerMobile* reader = nullptr;
};

// SetUp assigns neither reference, so the reader must have found the components on the rig by
// itself.
TEST_F(TouchReaderTest, ItFindsItsPartners) {
    EXPECT_EQ(reader->FPSmotor.get(), rig.look);
    EXPECT_EQ(reader->gunHanddle.get(), rig.holder);
}

// One bullet in the frame the touch begins and four while it rests make five. One pixel of
// movement per frame is enough to keep the touch sliding, and the count stands still.
TEST_F(TouchReaderTest, AFingerRestingOnTheFirePadFiresEveryFrameButNotWhileSliding) {
    ScriptedInput::touchDown(0, touchAt(1230, 50));
    step();
    EXPECT_EQ(Spawned::bullets.size(), 1u);
    step(4);
    EXPECT_EQ(Spawned::bullets.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        ScriptedInput::touchMove(0, touchAt(1231 + float(i), 50));
        step();
    }
    EXPECT_EQ(Spawned::bullets.size(), 5u);
}

TEST_F(TouchReaderTest, LiftingAFingerFromTheZoomPadTogglesTheZoom) {
    ScriptedInput::touchDown(0, touchAt(50, 50));
    step(3);
    EXPECT_FALSE(rig.gun->Zooming);
    ScriptedInput::touchLift(0);
    step();
    EXPECT_TRUE(rig.gun->Zooming);
    // The zoom opens on index 1, which is 10 degrees in the fixture's list of 20, 10 and 5.
    EXPECT_EQ(rig.gun->IndexZoom, 1);
}

// The move pad covers x 0 to 400 and y 320 to 720, so both drags, ending at y 510 and 370, stay on
// it. Each is reduced to a unit vector, and with the rig unturned forward is +Z.
TEST_F(TouchReaderTest, ShortAndLongDragsOnTheMovePadMoveEquallyFast) {
    eng::Vec3 seen[2];
    const float lengths[] = {10.f, 150.f};
    for (int k = 0; k < 2; ++k) {
        ScriptedInput::touchDown(k, touchAt(200, 520));
        step();
        ScriptedInput::touchMove(k, touchAt(200, 520 - lengths[k])); // up the screen: forward
        step();
        seen[k] = motor->inputMoveDirection;
        ScriptedInput::touchLift(k);
        step(2);
    }
    EXPECT_NEAR(seen[0].z, 1.f, 1e-5f);
    EXPECT_NEAR(seen[1].z, 1.f, 1e-5f);
    EXPECT_NEAR(seen[0].x, seen[1].x, 1e-6f);
}

// The pad reports (40, -20) with y down; the reader scales it by 0.05 and flips y, giving (2, 1).
// A frame later the halved gap of 20 gives 1.
TEST_F(TouchReaderTest, DraggingTheAimPadTurnsTheViewByTheDragTimesTheSensitivity) {
    ScriptedInput::touchDown(0, touchAt(1000, 500));
    step();
    ScriptedInput::touchMove(0, touchAt(1040, 480)); // right and up the screen
    step();
    EXPECT_NEAR(rig.look->mouseDirection.x, 40.f * 0.05f, 1e-5f);
    EXPECT_NEAR(rig.look->mouseDirection.y, 20.f * 0.05f, 1e-5f); // up the screen looks up
    step();
    EXPECT_NEAR(rig.look->mouseDirection.x, 20.f * 0.05f, 1e-5f);
}

// The same tap on the zoom pad does toggle the zoom when the four pads are there, so the empty
// fire pad is what stops it here.
TEST_F(TouchReaderTest, AMissingPadEndsTheFramesWorkThere) {
    reader->touchShoot.reset();
    ScriptedInput::touchDown(0, touchAt(50, 50));
    step();
    ScriptedInput::touchLift(0);
    step();
    EXPECT_FALSE(rig.gun->Zooming); // the zoom pad comes after the missing fire pad
}

TEST_F(TouchReaderTest, TheGuiPassDrawsEveryPad) {
    auto tex = eng::Texture::create(eng::Image(4, 4), "pad");
    // The pads get a background but no knob image, so each adds one quad and the four give 4. The
    // test calls no Draw; the step's own GUI pass does it.
    for (auto* pad : {&reader->touchMove, &reader->touchAim, &reader->touchShoot, &reader->touchZoom})
        (*pad)->ImgBG = tex;
    step();
    EXPECT_EQ(eng::Draw2D::quads().size(), 4u);
}

} // namespace
