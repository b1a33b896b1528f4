// The controls settings panel driven through its buttons: steps stored and felt by a rig at once, invert Y,
// rebinding with the clash named, Escape cancelling a rebind and then closing, and the reset.
#include "game/frontend/ControlsSettingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/HudKit.h"
#include "game/level/StoreKeys.h"
#include "game/rifle/FPSController.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

using eng::PreferenceStore;
using eng::ScriptedInput;
namespace keys = game::keys;

namespace {

// Builds the panel beside a real rig, so that a test can follow a setting from the button through
// the store to what the player feels.
class ControlsSettingsPanelTest : public HeadlessFixture {
  protected:
    ControlsSettingsPanelTest() {
        useScreen(1280, 720);
        useInput();
        keys::declareKeys();
        useMemoryStore();
        // Invert Y is global input state; left on, it would flip the look in later tests.
        atEnd([] { eng::Input::setInvertY(false); });
        scene.beginBuild();
        eng::Object& canvas = game::hud::kit::canvas(scene, "Panels", 250);
        panel = &ControlsSettingsPanel::build(scene, canvas);
        look = &scene.createObject("Sniper").addComponent<FPSController>();
        scene.endBuild();
        // The panel is opened and given one frame before a test asks where its buttons stand.
        panel->Open();
        step();
    }
    /// A tap on the named button of the panel.
    void press(const std::string& name) {
        eng::Transform* t = panel->object().transform().find(name);
        // In a helper this assertion leaves the helper alone and the calling test carries on, so a
        // missing button may show up as several failures.
        ASSERT_NE(t, nullptr) << name;
        eng::Rect r = eng::RectTransform::placementOf(t->object()).rect;
        // Touches the middle of the button's rectangle. Down and lift each get a frame of their
        // own, so the input is seen first as held and then as released.
        ScriptedInput::touchDown(0, {r.x + r.w * 0.5f, r.y + r.h * 0.5f});
        step();
        ScriptedInput::touchLift(0);
        step();
    }
    // A missing label reads as "?", which fails the comparison with a readable message instead of
    // crashing on a null pointer.
    std::string label(const std::string& name) {
        eng::Transform* t = panel->object().transform().find(name + "/Label");
        return t ? t->object().getComponent<eng::Text>()->text : "?";
    }

    // Member initialisers run after the base class is built and before the constructor's body, so
    // the engine exists here and the body can already use the scene.
    eng::Scene& scene = engine.scene();
    ControlsSettingsPanel* panel = nullptr;
    FPSController* look = nullptr;
};

TEST_F(ControlsSettingsPanelTest, StepsAreStoredAndReachTheRigAtOnce) {
    press("More Mouse look");
    // The look setting is a percentage that starts at 100, as the reset test shows, and one press
    // adds 25.
    EXPECT_EQ(PreferenceStore::getInt(keys::LookSensitivity), 125);
    // The product of the two factors is what turns the view, so the test doesn't care which of
    // them carries the setting. At 125 % it is 0.125, so 100 % stands for 0.1.
    EXPECT_NEAR(eng::InputBindings::axis("Mouse X")->mouseScale * look->sensitivityX, 0.125f, 1e-5f);
    press("Less Scope look");
    EXPECT_EQ(PreferenceStore::getInt(keys::LookSensitivityZoomed), 90);
    press("More Stick dead zone");
    EXPECT_EQ(PreferenceStore::getInt(keys::PadDeadZone), 25);
    // The store keeps whole hundredths, while the input system works with a fraction: 25 becomes
    // 0.25.
    EXPECT_NEAR(eng::Input::stickDeadZone(), 0.25f, 1e-5f);
    press("InvertY");
    EXPECT_EQ(PreferenceStore::getInt(keys::InvertY), 1);
    EXPECT_TRUE(eng::Input::invertY());
    EXPECT_EQ(label("InvertY"), "Invert Y: ON");
    press("Subtitles");
    EXPECT_EQ(PreferenceStore::getInt(keys::SubtitlesOn, -1), 1);
    EXPECT_EQ(label("Subtitles"), "Subtitles: ON");
    // Ranges hold however often a button is pressed.
    for (int i = 0; i < 40; ++i)
        panel->Step(ControlsSettingsPanel::Setting::Look, 1);
    // At 25 a step, as on the first press, forty more would take 125 to 1125. The stored value
    // stops at 1000.
    EXPECT_EQ(PreferenceStore::getInt(keys::LookSensitivity), 1000);
}

TEST_F(ControlsSettingsPanelTest, RebindingFireToAKeyNamesTheClashAndIsStored) {
    press("Bind Fire1");
    EXPECT_TRUE(panel->listening());
    EXPECT_EQ(label("Bind Fire1"), "Fire1: ...") << "the tap that asked isn't taken as the new key";
    ScriptedInput::pressKey(eng::Key::E);
    step();
    EXPECT_FALSE(panel->listening());
    EXPECT_EQ(panel->status(), "Fire1 = E");
    EXPECT_EQ(PreferenceStore::getString("BindFire1"), "E");
    // The first E was used up as the choice of key. This second press shows that it now fires.
    ScriptedInput::pressKey(eng::Key::E);
    step();
    EXPECT_TRUE(eng::Input::getButtonDown("Fire1"));

    press("Bind Fire1");
    ScriptedInput::pressKey(eng::Key::Space);
    step();
    // A clash doesn't block the new binding. It is made, the status line names the other action,
    // and that action's own row is marked too.
    EXPECT_EQ(panel->status(), "Fire1 = Space  - also used by Jump");
    EXPECT_EQ(label("Bind Jump"), "Jump: Space  (!)");
}

TEST_F(ControlsSettingsPanelTest, EscapeCancelsARebindThenClosesThePanel) {
    press("Bind Reload");
    ScriptedInput::pressKey(eng::Key::Escape);
    step();
    // The first Escape ends the listening and nothing else: Reload keeps its old key and the panel
    // stays open.
    EXPECT_FALSE(panel->listening());
    EXPECT_EQ(eng::InputBindings::keysText("Reload"), "R");
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_TRUE(ControlsSettingsPanel::anyOpen());
    // A frame without a new key separates the two Escapes, so the second counts as a fresh press.
    step();
    ScriptedInput::pressKey(eng::Key::Escape);
    step();
    EXPECT_FALSE(panel->object().activeSelf());
    EXPECT_FALSE(ControlsSettingsPanel::anyOpen());
}

// Changes one setting of each kind first, a switch, a stepped value and a key, so the reset is
// tried on all three.
TEST_F(ControlsSettingsPanelTest, ResetPutsEveryControlBack) {
    press("InvertY");
    press("More Mouse look");
    press("Bind Fire1");
    ScriptedInput::pressKey(eng::Key::G);
    step();
    press("ResetControls");
    EXPECT_EQ(eng::InputBindings::keysText("Fire1"), "MouseLeft");
    EXPECT_EQ(PreferenceStore::getString("BindFire1"), "");
    EXPECT_EQ(PreferenceStore::getInt(keys::InvertY), 0);
    EXPECT_EQ(PreferenceStore::getInt(keys::LookSensitivity), 100);
    // Reset has to reach the running input as well as the store, or the old setting would last
    // until the next load.
    EXPECT_FALSE(eng::Input::invertY());
    // The row is redrawn by the reset itself, without closing and reopening the panel.
    EXPECT_EQ(label("Bind Fire1"), "Fire1: MouseLeft");
}

} // namespace
