/*
 * Checks keys, named buttons, pad input, the cursor flags and the bindings that tie keys to
 * buttons. Input enters through ScriptedInput or InputState between frames; step() advances the
 * engine, and Input then reports what is held, went down or came up in that frame. Button reads go
 * through the InputBindings table, where a name has a list of keys, so one press can show both as
 * a key and as one or more buttons. The last test class installs the input system by hand on an
 * engine that has already run.
 */
#include "InputFixture.h"
#include <algorithm>

#include "engine/input/Cursor.h"

using eng::GamepadAxis;
using eng::GamepadButton;
using eng::Input;
using eng::InputState;
using eng::Key;
using eng::ScriptedInput;

namespace {

// What one frame should report. A release frame has up set and held already false.
struct KeyFrame {
    bool held, down, up;
};

class KeysTest : public InputFixture {};

TEST_F(KeysTest, HoldAndReleaseShowDownHeldUpOnTheRightFrames) {
    // Both changes are queued ahead by frame number, so the four rows are frames +1 to +4:
    // pressed, still held, released, idle. Jump is bound to Space and must match the key in each
    // row.
    ScriptedInput::holdKey(Key::Space, frame() + 1);
    ScriptedInput::releaseKey(Key::Space, frame() + 3);
    const KeyFrame expected[] = {
        {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (const KeyFrame& e : expected) {
        step();
        SCOPED_TRACE(frame());
        EXPECT_EQ(Input::getKey(Key::Space), e.held);
        EXPECT_EQ(Input::getKeyDown(Key::Space), e.down);
        EXPECT_EQ(Input::getKeyUp(Key::Space), e.up);
        EXPECT_EQ(Input::getButton("Jump"), e.held);
        EXPECT_EQ(Input::getButtonDown("Jump"), e.down);
        EXPECT_EQ(Input::getButtonUp("Jump"), e.up);
    }
    EXPECT_EQ(ScriptedInput::pending(), 0u);
}

TEST_F(KeysTest, ATapShorterThanAFrameIsStillSeen) {
    // Both events arrive before the same frame. Keeping just the latest state would lose the tap,
    // so the press is shown in this frame, with the key held, and the release is put off to the
    // next.
    InputState::get().keyEvent(Key::R, true);
    InputState::get().keyEvent(Key::R, false);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::R));
    EXPECT_TRUE(Input::getButtonDown("Reload"));
    EXPECT_TRUE(Input::getKey(Key::R));
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::R));
    EXPECT_FALSE(Input::getKey(Key::R));
    EXPECT_TRUE(Input::getButtonUp("Reload"));
}

TEST_F(KeysTest, PressIsDownForOneFrame) {
    // A scripted press also queues its own release for the following frame, so nothing has to be
    // let go by hand.
    ScriptedInput::pressKey(Key::Num3);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Num3));
    EXPECT_TRUE(Input::anyKeyDown());
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::Num3));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(KeysTest, BackKeyIsEscapeOrTheAndroidBackButton) {
    for (Key k : {Key::Escape, Key::Back}) {
        ScriptedInput::pressKey(k);
        step();
        EXPECT_TRUE(Input::backKeyDown()) << eng::keyName(k);
        // The second step ends the one frame of down and releases this key before the next one is
        // tried.
        step();
        EXPECT_FALSE(Input::backKeyDown()) << eng::keyName(k);
    }
    ScriptedInput::pressKey(Key::Return);
    step();
    EXPECT_FALSE(Input::backKeyDown());
}

// A button and one key that drives it under the default bindings.
struct BindingCase {
    const char* button;
    Key key;
};
std::ostream& operator<<(std::ostream& o, const BindingCase& c) { return o << c.button; }

class ButtonBindingTest : public InputFixture, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(ButtonBindingTest, EachButtonFollowsItsKey) {
    const BindingCase& c = GetParam();
    ScriptedInput::holdKey(c.key);
    step();
    EXPECT_TRUE(Input::getButtonDown(c.button));
    // Every other button is held exactly when the table binds it to the same key (right click both zooms
    // the rifle and aims the kit's weapons).
    for (const auto& b : eng::InputBindings::buttons()) {
        // The button under test was checked above. For the rest, the expected state is worked out
        // from the table itself, so a shared key is no failure: MouseRight is Aim's key here and
        // also stands in Fire2's list.
        if (b.name == eng::Name(c.button)) continue;
        bool shares = std::find(b.keys.begin(), b.keys.end(), c.key) != b.keys.end();
        EXPECT_EQ(Input::getButton(b.name), shares) << b.name.str();
    }
    ScriptedInput::releaseKey(c.key);
    step();
    EXPECT_TRUE(Input::getButtonUp(c.button));
}

// A row tries one key even where the button has more: Fire2 is pressed through MouseMiddle, though
// MouseRight drives it too.
INSTANTIATE_TEST_SUITE_P(Defaults, ButtonBindingTest,
                         ::testing::Values(BindingCase{"Fire1", Key::MouseLeft},
                                           BindingCase{"Aim", Key::MouseRight},
                                           BindingCase{"Fire2", Key::MouseMiddle},
                                           BindingCase{"Jump", Key::Space}, BindingCase{"Crouch", Key::C},
                                           BindingCase{"Reload", Key::R}, BindingCase{"Melee", Key::F},
                                           BindingCase{"ThrowGrenade", Key::G},
                                           BindingCase{"Inventory", Key::Tab}));

TEST_F(KeysTest, ScriptedButtonsAndGamepadFeedTheSameButton) {
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    step();
    EXPECT_TRUE(Input::getButtonUp("Fire1"));

    // The right trigger fires once past half travel, after its dead zone.
    InputState::get().padAxisEvent(7, 5, 0.4f);
    // No pad was announced before; its first axis event is enough for it to count as connected. At
    // 0.4 the trigger is below half travel and Fire1 stays up, while 0.8 presses it.
    step();
    EXPECT_TRUE(Input::gamepadConnected());
    EXPECT_FALSE(Input::getButton("Fire1"));
    InputState::get().padAxisEvent(7, 5, 0.8f);
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    InputState::get().padButtonEvent(7, GamepadButton::A, true);
    step();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getGamepadButton(GamepadButton::A));
    // The pad goes away with A down and the trigger pulled. Removing it must release both, or the
    // buttons would stay held with no event left to end them.
    InputState::get().padRemoved(7);
    step();
    EXPECT_TRUE(Input::getButtonUp("Jump"));
    EXPECT_FALSE(Input::getButton("Fire1"));
    EXPECT_FALSE(Input::gamepadConnected());
}

TEST_F(KeysTest, RebindingMovesAButtonToAnotherKey) {
    eng::ButtonBinding b;
    b.name = "Jump";
    b.keys = {Key::J};
    // The new binding replaces the old key list rather than adding to it, so Space no longer
    // drives Jump. Space stays held below, and J still gives a fresh down.
    eng::InputBindings::setButton(b);
    ScriptedInput::holdKey(Key::Space);
    step();
    EXPECT_FALSE(Input::getButton("Jump"));
    ScriptedInput::holdKey(Key::J);
    step();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
}

TEST_F(KeysTest, AnUnknownButtonReadsIdleAndIsLoggedOnce) {
    step();
    EXPECT_FALSE(Input::getButton("Fire9"));
    EXPECT_FALSE(Input::getButtonDown("Fire9"));
    // Two different reads of the same unknown name share one log message.
    EXPECT_EQ(eng::Log::count("'Fire9' is not bound"), 1);
}

TEST_F(KeysTest, HoldingAnUnboundNameByScriptMakesItReadable) {
    // A scripted hold works for a name with no binding at all. From then on the name counts as
    // known, which is why the log must stay free of the "not bound" message.
    ScriptedInput::holdButton("Lean");
    step();
    EXPECT_TRUE(Input::getButtonDown("Lean"));
    EXPECT_FALSE(eng::Log::contains("not bound"));
    // Clearing the scripts drops the hold, and the next frame still reports it as a proper
    // release.
    ScriptedInput::clear();
    step();
    EXPECT_TRUE(Input::getButtonUp("Lean"));
}

// The flags are remembered even when there is no window to apply them to.
TEST_F(KeysTest, CursorFlagsHoldWithoutAWindow) {
    EXPECT_FALSE(eng::Cursor::locked());
    eng::Cursor::setLocked(true);
    eng::Cursor::setVisible(false);
    EXPECT_TRUE(eng::Cursor::locked());
    EXPECT_FALSE(eng::Cursor::visible());
}

// An input system added to an engine that has already run frames takes up its frame count: a scripted
// press lands on the next frame and its release on the one after, never both in one frame.
class InputJoiningAnEngine : public HeadlessFixture {};

TEST_F(InputJoiningAnEngine, AScriptedPressLandsOnTheNextFrame) {
    // These frames put the engine's count ahead of zero before any input system exists.
    step(5);
    // This fixture doesn't set up input as InputFixture does, so the bindings that Fire1 needs are
    // restored here and the system is installed by hand.
    eng::InputBindings::restoreDefaults();
    eng::InputSystem::install(engine);
    ScriptedInput::pressKey(Key::Space);
    ScriptedInput::pressButton("Fire1");
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_EQ(ScriptedInput::pending(), 2u) << "both releases wait for the next frame";
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_EQ(ScriptedInput::pending(), 0u);
}

} // namespace
