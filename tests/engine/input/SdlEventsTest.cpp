// Real SDL events through InputSystem::handleEvent; no SDL subsystem needs to be running.
#include "InputFixture.h"

#include "engine/input/Cursor.h"
#include "engine/render/Screen.h"

#include <SDL.h>

using eng::Input;
using eng::InputSystem;
using eng::Key;
using eng::TouchPhase;

namespace {

// Builds SDL events by hand. They are passed to handleEvent directly, with no event queue between,
// and take effect at the next step().
class SdlEventsTest : public InputFixture {
  protected:
    // The event starts zeroed, so fields not set here have known values. A `repeat` other than 0
    // marks the presses SDL sends while a key is kept down.
    static SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y down. All fingers
    // share one touch device, so the finger id alone tells them apart.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(SdlEventsTest, KeysMapToOurKeysAndRepeatsAreIgnored) {
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_LSHIFT));
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_AC_BACK));
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::LeftShift));
    EXPECT_TRUE(Input::backKeyDown());
    // Taken as a new press, this repeat would make the key go down a second time while it is held.
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_LSHIFT, 1));
    step();
    EXPECT_TRUE(Input::getKey(Key::LeftShift));
    EXPECT_FALSE(Input::getKeyDown(Key::LeftShift));
    InputSystem::handleEvent(key(SDL_KEYUP, SDLK_LSHIFT));
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::LeftShift));
}

TEST_F(SdlEventsTest, DigitsAndLettersMapInOrder) {
    // The two ends of the digit range are tried, and 5, which nobody pressed, must stay up.
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_0));
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_9));
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_q));
    step();
    EXPECT_TRUE(Input::getKey(eng::digitKey(0)));
    EXPECT_TRUE(Input::getKey(eng::digitKey(9)));
    EXPECT_TRUE(Input::getKey(Key::Q));
    EXPECT_FALSE(Input::getKey(eng::digitKey(5)));
}

// At a height of 720, 20 pixels from the top is 720 - 20 = 700 from the bottom. Ten pixels down
// become -10, which the axis scales by 0.1 to -1.
TEST_F(SdlEventsTest, MouseMotionIsMeasuredWithYUp) {
    eng::Screen::setSize(1280, 720);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 20;
    e.motion.xrel = 5;
    e.motion.yrel = 10; // SDL's down
    InputSystem::handleEvent(e);
    step();
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(100, 700));
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(5, -10));
    EXPECT_NEAR(Input::getAxis("Mouse Y"), -1.f, 1e-5f);
}

TEST_F(SdlEventsTest, MouseButtonsFromFingersAreLeftToTheTouchEvents) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // SDL also makes mouse events out of touches and marks them with this id. Counting them would
    // let a tap on the screen press Fire1. The same event with an ordinary mouse id is accepted
    // below.
    e.button.which = SDL_TOUCH_MOUSEID;
    InputSystem::handleEvent(e);
    step();
    EXPECT_FALSE(Input::getButton("Fire1"));
    e.button.which = 0;
    InputSystem::handleEvent(e);
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
}

TEST_F(SdlEventsTest, FingersGetSmallIdsAndPixelPositions) {
    eng::Screen::setSize(1000, 500);
    InputSystem::handleEvent(finger(SDL_FINGERDOWN, 987654321, 0.25f, 0.2f));
    InputSystem::handleEvent(finger(SDL_FINGERDOWN, 123456789, 0.5f, 0.5f));
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    // 0.25 * 1000 = 250 across, and (1 - 0.2) * 500 = 400 up from the bottom.
    EXPECT_EQ(Input::getTouch(0).position, eng::Vec2(250, 400));
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    // The lift brings a new position, so the ended touch still reports its last movement: 0.3 *
    // 1000 - 250 = 50.
    InputSystem::handleEvent(finger(SDL_FINGERUP, 987654321, 0.3f, 0.2f));
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, eng::Vec2(50, 0));
    InputSystem::handleEvent(finger(SDL_FINGERDOWN, 555, 0.f, 1.f)); // reuses the freed id
    step();
    // The ended touch is gone after its one frame, so the finger with id 1 moves to index 0 and
    // the new one follows with id 0. An index is therefore not a lasting name for a finger;
    // fingerId is, until the finger lifts.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).position, eng::Vec2(0, 0));
    // The screen size is shared by the whole program, so it is put back for the tests that follow.
    eng::Screen::setSize(1280, 720);
}

TEST_F(SdlEventsTest, ControllerEventsDriveButtonsAndAxes) {
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.which = 4;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_X;
    InputSystem::handleEvent(b);
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.which = 4;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // SDL's axis runs from -32768 to 32767, so dividing by 32767 would land slightly past -1. The
    // axis must read exactly -1.
    a.caxis.value = -32768;
    InputSystem::handleEvent(a);
    step();
    EXPECT_TRUE(Input::getButtonDown("Reload"));
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -1.f);
}

TEST_F(SdlEventsTest, FocusLossLetsGoOfHeldKeys) {
    InputSystem::handleEvent(key(SDL_KEYDOWN, SDLK_w));
    step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The key-up for W may go to another window once the focus is gone, so the loss itself has to
    // release the key.
    InputSystem::handleEvent(e);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::W));
}

// Losing the focus unlocks the pointer, but getting it back does not lock it again.
TEST_F(SdlEventsTest, FocusLossFreesACapturedPointerAndReportsTheFocus) {
    eng::Cursor::setVisible(false);
    eng::Cursor::setLocked(true);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    InputSystem::handleEvent(e);
    step();
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_FALSE(eng::Cursor::locked());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    InputSystem::handleEvent(e);
    step();
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_FALSE(eng::Cursor::locked()) << "the game decides when to take it back";
}

TEST_F(SdlEventsTest, AClickLandsAtItsOwnPositionWithoutAMoveBeforeIt) {
    eng::Screen::setSize(1280, 720);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 200;
    InputSystem::handleEvent(e);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::MouseLeft));
    // The height is 720, so y is 720 - 200 = 520. The position jumps to the click while the delta
    // stays zero; otherwise the jump would turn the view.
    EXPECT_EQ(Input::mousePosition(), eng::Vec2(300, 520));
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(0, 0)) << "a click is no look input";
}

TEST_F(SdlEventsTest, ACapturedPointerReportsCountsAndNoTouchUntilAFinger) {
    eng::Cursor::setLocked(true);
    SDL_Event e{};
    // Only the relative counts are set, as these are what matters for a locked pointer. The -3 up
    // in SDL's terms becomes 3.
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 7;
    e.motion.yrel = -3;
    InputSystem::handleEvent(e);
    step();
    EXPECT_EQ(Input::mouseDelta(), eng::Vec2(7, 3));
    EXPECT_FALSE(Input::touchSeen());
    InputSystem::handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    step();
    EXPECT_TRUE(Input::touchSeen());
    // The lock outlives this fixture's input, so it is released for the next test.
    eng::Cursor::setLocked(false);
}

} // namespace
