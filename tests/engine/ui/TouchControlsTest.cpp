/*
 * Drives the on-screen stick, buttons and look pad with scripted fingers and reads the outcome
 * through Input, as game code would. A test aims at a control by its path in the rig, sends touch
 * events and steps a frame, and only then looks at the axes and buttons. Down and up states last a
 * single frame, so the number of steps between events matters. The later tests cover hiding the
 * rig, showing it on the first touch and mirroring it for left-handed play.
 */
#include "UIFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/TouchOnly.h"
#include "engine/ui/TouchStick.h"

using eng::Input;
using eng::Object;
using eng::ScriptedInput;
using eng::Vec2;

namespace {

class TouchControlsTest : public UIFixture {
  protected:
    // Built and stepped once, so the controls have been through a frame before a test touches
    // them.
    TouchControlsTest() : rig(eng::buildTouchControls(scene)) { step(); }
    // The centre of a control on screen. A missing path fails the test and yields (0, 0); a fatal
    // assertion can't be used in a function that returns a value.
    Vec2 at(const char* path) {
        eng::Transform* t = rig.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? centre(*t->object().getComponent<eng::RectTransform>()) : Vec2(0);
    }
    Object& rig;
};

TEST_F(TouchControlsTest, TheRigHasItsFixedNameAndHierarchy) {
    EXPECT_EQ(rig.name(), "TouchControls");
    EXPECT_EQ(scene.find("TouchControls"), &rig);
    ASSERT_NE(rig.getComponent<eng::Canvas>(), nullptr);
    ASSERT_GT(rig.transform().childCount(), 0);
    eng::Transform* first = rig.transform().child(0);
    // These checks come before child(0) is followed, as the rest of the test relies on the first
    // child at both levels.
    ASSERT_GT(first->childCount(), 0);
    EXPECT_NE(first->child(0)->object().getComponent<eng::CanvasGroup>(), nullptr);
    for (const char* b : {"Fire1", "Aim", "Jump", "Crouch", "Reload"})
        EXPECT_NE(rig.transform().find(std::string("Panel/Controls/") + b), nullptr) << b;
}

TEST_F(TouchControlsTest, EachButtonHoldsItsNamedButton) {
    for (const char* name : {"Fire1", "Aim", "Jump", "Crouch", "Reload"}) {
        SCOPED_TRACE(name);
        ScriptedInput::touchDown(0, at((std::string("Panel/Controls/") + name).c_str()));
        step();
        EXPECT_TRUE(Input::getButtonDown(name));
        // A frame later the press is no longer new, but the button is still held.
        step();
        EXPECT_TRUE(Input::getButton(name));
        ScriptedInput::touchLift(0);
        step();
        EXPECT_TRUE(Input::getButtonUp(name));
        // Lets the release pass before the same finger goes down on the next button.
        step();
    }
}

TEST_F(TouchControlsTest, TheStickDrivesTheMoveAxes) {
    const Vec2 c = at("Panel/Controls/MoveStick");
    ScriptedInput::touchDown(0, c);
    step();
    // A touch at the exact centre holds the stick without pushing it.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
    ScriptedInput::touchMove(0, c + Vec2(0, 1000)); // far past the rim: full deflection
    step();
    EXPECT_NEAR(Input::getAxis("Vertical"), 1.f, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.f, 1e-4f);
    ScriptedInput::touchMove(0, c + Vec2(-37.5f, 0)); // half the knob's travel of 75
    step();
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.5f, 1e-3f);
    // The raw axis gives the same value, so a half push isn't rounded up to a full one.
    EXPECT_NEAR(Input::getAxisRaw("Horizontal"), -0.5f, 1e-3f);
    ScriptedInput::touchLift(0);
    step();
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.f);
}

TEST_F(TouchControlsTest, SlidingOnTheLookPadTurnsLikeAMouseWithInvertY) {
    const Vec2 start(1000, 500);
    ScriptedInput::touchDown(1, start);
    step();
    ScriptedInput::touchMove(1, start + Vec2(20, 10));
    step();
    // A tenth of a unit per pixel: 20 pixels across give 2 and 10 up give 1.
    EXPECT_NEAR(Input::getAxis("Mouse X"), 2.f, 1e-4f);
    EXPECT_NEAR(Input::getAxis("Mouse Y"), 1.f, 1e-4f);
    step(); // no movement, no turn
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    Input::setInvertY(true);
    Input::setMouseSensitivity(2.f);
    // Movement counts from the last frame, not from where the finger landed. That is 10 pixels up,
    // so 1, doubled by the sensitivity and turned round by the inversion.
    ScriptedInput::touchMove(1, start + Vec2(20, 20));
    step();
    EXPECT_NEAR(Input::getAxis("Mouse Y"), -2.f, 1e-4f);
}

TEST_F(TouchControlsTest, StickAndFireWorkWithTwoFingers) {
    const Vec2 stick = at("Panel/Controls/MoveStick");
    // 75 is the knob's full travel, so the stick is hard over from the moment of the touch.
    ScriptedInput::touchDown(0, stick + Vec2(75, 0));
    ScriptedInput::touchDown(1, at("Panel/Controls/Fire1"));
    step();
    EXPECT_NEAR(Input::getAxis("Horizontal"), 1.f, 1e-4f);
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
}

TEST_F(TouchControlsTest, HidingTheCanvasLetsGoOfEverything) {
    ScriptedInput::touchDown(0, at("Panel/Controls/MoveStick") + Vec2(75, 0));
    ScriptedInput::touchDown(1, at("Panel/Controls/Fire1"));
    step();
    rig.getComponent<eng::Canvas>()->setEnabled(false);
    step();
    // Both fingers are still down. Hiding the canvas has to release the controls by itself, or the
    // player would keep running and firing.
    EXPECT_TRUE(Input::getButtonUp("Fire1"));
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
    ScriptedInput::touchLift(1);
    // Gives the release time to pass, so the touch below is a new one.
    step(2);
    ScriptedInput::touchDown(1, at("Panel/Controls/Fire1"));
    step();
    EXPECT_FALSE(Input::getButton("Fire1")); // hidden controls take no touches
    EXPECT_TRUE(eng::Draw2D::quads().empty());
}

TEST_F(TouchControlsTest, AHiddenRigStartsFreshWhenShownAgain) {
    rig.getComponent<eng::Canvas>()->setEnabled(false);
    step();
    rig.getComponent<eng::Canvas>()->setEnabled(true);
    ScriptedInput::touchDown(0, at("Panel/Controls/Jump"));
    step();
    // The touch arrives in the first frame after the rig is shown again and already counts.
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_FALSE(eng::Draw2D::quads().empty());
}

TEST_F(TouchControlsTest, WithoutATouchTheyAreNeitherDrawnNorClickedByTheMouse) {
    // Jump, because "Fire1" answers the left mouse button itself.
    ScriptedInput::setMousePosition(at("Panel/Controls/Jump"));
    step();
    ScriptedInput::holdKey(eng::Key::MouseLeft);
    step();
    EXPECT_FALSE(Input::getButton("Jump"));
    EXPECT_FLOAT_EQ(rig.transform().find("Panel")->object().getComponent<eng::CanvasGroup>()->alpha(), 0.f);
    // Either nothing is drawn or what is drawn is fully transparent.
    for (const auto& q : eng::Draw2D::quads())
        EXPECT_FLOAT_EQ(q.color.w, 0.f);
}

class TouchPhoneTest : public UIFixture {};

TEST_F(TouchPhoneTest, TheFirstTouchShowsThemAndPressesWhatItLandsOn) {
    // Built here rather than in the fixture, so the panel can be looked at before a finger has
    // touched the screen.
    Object& rig = eng::buildTouchControls(scene);
    step();
    eng::CanvasGroup* g = rig.transform().find("Panel")->object().getComponent<eng::CanvasGroup>();
    EXPECT_FLOAT_EQ(g->alpha(), eng::TouchOnly::kTouchDevice ? 1.f : 0.f);
    ScriptedInput::touchDown(
        0, centre(*rig.transform().find("Panel/Controls/Jump")->object().getComponent<eng::RectTransform>()));
    step();
    // One touch both shows the controls and presses Jump. This needs the panel to take rays while
    // its alpha is still 0.
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_FLOAT_EQ(g->alpha(), 1.f);
}

TEST_F(TouchPhoneTest, TheLeftHandedLayoutMirrorsEveryControl) {
    Object& rig = eng::buildTouchControls(scene);
    step();
    auto x = [&](const char* path) {
        return centre(*rig.transform().find(path)->object().getComponent<eng::RectTransform>()).x;
    };
    // Fire1 has to stay first: the touch at the end uses its old position, before[0].
    const char* paths[] = {"Panel/Controls/Fire1", "Panel/Controls/MoveStick", "Panel/Controls/Reload",
                           "Panel/Controls/LookPad"};
    std::vector<float> before;
    for (const char* p : paths)
        before.push_back(x(p));
    eng::mirrorTouchControls(rig);
    step();
    const float w = float(eng::Screen::width());
    // On a screen 1280 wide, a control centred at 1100 has to end up at 180.
    for (size_t i = 0; i < std::size(paths); ++i)
        EXPECT_NEAR(x(paths[i]), w - before[i], 0.5f) << paths[i];
    // Touching the mirrored place shows that the hit area moved along with the picture.
    ScriptedInput::touchDown(
        0,
        Vec2(
            w - before[0],
            centre(*rig.transform().find("Panel/Controls/Fire1")->object().getComponent<eng::RectTransform>())
                .y));
    step();
    EXPECT_TRUE(Input::getButtonDown("Fire1"));
}

} // namespace
