// Rebinding buttons: one key to a button with the clashes named, the stored text form read back and
// refused when damaged, and the defaults restored.
#include "InputFixture.h"

#include <algorithm>

using eng::Input;
using eng::InputBindings;
using eng::Key;
using eng::Name;
using eng::ScriptedInput;

namespace {

class RebindingTest : public InputFixture {};

bool has(const std::vector<Name>& names, const char* n) {
    return std::find(names.begin(), names.end(), Name(n)) != names.end();
}

// bindKey replaces the button's whole key list with the one key and returns the other buttons that
// hold it. MouseLeft therefore stops firing, while Jump keeps Space.
TEST_F(RebindingTest, ABoundKeyDrivesTheButtonAndTheOldOneNoLonger) {
    EXPECT_TRUE(InputBindings::bindKey("Fire1", Key::Space).size() == 1); // Jump holds Space too
    ScriptedInput::pressKey(Key::MouseLeft);
    step();
    EXPECT_FALSE(Input::getButtonDown("Fire1"));
    ScriptedInput::pressKey(Key::Space);
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
    EXPECT_TRUE(Input::getButtonDown("Jump")) << "a clash is shown, not silently undone";
}

TEST_F(RebindingTest, ConflictsNameEveryOtherButtonOnTheKey) {
    struct Case {
        const char* button;
        Key key;
        std::vector<const char*> clashes;
    };
    const Case cases[] = {
        {"Fire1", Key::E, {}},
        {"Reload", Key::MouseRight, {"Fire2", "Aim"}},
        {"Jump", Key::Tab, {"Inventory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Without this reset, the rebinding done by one case would change the clashes of the next.
        InputBindings::restoreDefaults();
        std::vector<Name> got = InputBindings::bindKey(c.button, c.key);
        EXPECT_EQ(got.size(), c.clashes.size());
        for (const char* n : c.clashes)
            EXPECT_TRUE(has(got, n)) << n;
        // Asking again after the binding must give the same names in the same order.
        EXPECT_EQ(InputBindings::conflicts(c.button), got);
    }
    // A refused call returns an empty list, just as a binding without clashes does, so the result
    // alone doesn't tell them apart. Jump still has Tab from the last case above.
    EXPECT_TRUE(InputBindings::bindKey("NoSuchButton", Key::E).empty());
    EXPECT_TRUE(InputBindings::bindKey("Fire1", Key::None).empty());
    EXPECT_EQ(InputBindings::keysText("Jump"), "Tab");
}

TEST_F(RebindingTest, TheTextFormRoundTripsAndDamagedTextChangesNothing) {
    EXPECT_EQ(InputBindings::keysText("Fire2"), "MouseRight,MouseMiddle");
    // The repeated F is dropped and the first order kept.
    EXPECT_TRUE(InputBindings::setKeysFromText("Fire1", "F,MouseX1,F"));
    EXPECT_EQ(InputBindings::keysText("Fire1"), "F,MouseX1");
    // Text is taken whole or not at all: "F,Nope" starts with a good name, yet the old keys stay.
    // Key names are case-sensitive, so "mouseleft" is refused.
    for (const char* bad : {"", "F,Nope", ",", "mouseleft"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(InputBindings::setKeysFromText("Fire1", bad));
        EXPECT_EQ(InputBindings::keysText("Fire1"), "F,MouseX1");
    }
    EXPECT_FALSE(InputBindings::setKeysFromText("NoSuchButton", "F"));
    InputBindings::restoreDefaults();
    EXPECT_EQ(InputBindings::keysText("Fire1"), "MouseLeft");
}

} // namespace
