// Mouse look in degrees per mouse count: the default turn unzoomed, the same share of the view at every
// zoom step of every rifle, the stored settings, and the pointer held in play and given back for panels
// and focus loss.
#include "RifleFixture.h"

#include "game/content/RifleKinds.h"
#include "game/level/PointerCapture.h"
#include "game/level/TextTyper.h"
#include "game/rifle/ControlSettings.h"

#include <cmath>

using eng::ScriptedInput;

namespace {

class MouseLookTest : public RifleFixture {
  protected:
    /// Degrees the look's target yaw and pitch move for a mouse move of `counts` in one frame.
    eng::Vec2 turnFor(Rig& r, eng::Vec2 counts) {
        const eng::Vec2 before(r.look->rotationXtemp, r.look->rotationYtemp);
        ScriptedInput::moveMouse(counts);
        step(3); // the reader hands the frame's move to the look, which turns by it once
        return eng::Vec2(r.look->rotationXtemp, r.look->rotationYtemp) - before;
    }
    Rig quietRig() {
        Rig r = buildRig();
        r.look->noiseX = r.look->noiseY = 0.f; // no scope sway in the measurement
        step();
        r.gun->fovTemp = 60.f;
        return r;
    }
    static float metresAt100(float degrees) { return 100.f * std::tan(degrees * 3.14159265f / 180.f); }
};

TEST_F(MouseLookTest, UnzoomedOneCountTurnsATenthOfADegree) {
    Rig r = quietRig();
    const eng::Vec2 turn = turnFor(r, {100.f, -50.f});
    EXPECT_NEAR(turn.x / 100.f, ControlSettings::kDefaultDegreesPerCount, 1e-5f);
    EXPECT_NEAR(turn.y / -50.f, ControlSettings::kDefaultDegreesPerCount, 1e-5f);
}

TEST_F(MouseLookTest, EveryZoomStepOfEveryRifleTurnsTheSameShareOfItsView) {
    Rig r = quietRig();
    for (const auto& rifle : game::rifles::kAll) {
        r.gun->ZoomFOVLists = rifle.zoomFov;
        r.gun->Zooming = true;
        for (size_t i = 0; i < rifle.zoomFov.size(); ++i) {
            const float fov = rifle.zoomFov[i];
            SCOPED_TRACE(std::string(rifle.name) + " step " + std::to_string(fov));
            r.gun->IndexZoom = int(i);
            step(2); // the rifle hands the step's multiplier to the look a frame later
            const float perCount = turnFor(r, {200.f, 0.f}).x / 200.f;
            EXPECT_NEAR(perCount / fov, ControlSettings::kDefaultDegreesPerCount / 60.f, 1e-6f);
            EXPECT_LT(metresAt100(perCount), 0.1f);
        }
    }
}

TEST_F(MouseLookTest, TheHighestZoomMovesTheAimLessThanATenthOfAMetreAt100MetresPerCount) {
    float narrowest = 1e9f;
    for (const auto& rifle : game::rifles::kAll)
        for (float f : rifle.zoomFov)
            narrowest = std::min(narrowest, f);
    Rig r = quietRig();
    r.gun->ZoomFOVLists = {narrowest};
    r.gun->Zooming = true;
    step(2);
    const float perCount = turnFor(r, {100.f, 0.f}).x / 100.f;
    EXPECT_GT(perCount, 0.f);
    EXPECT_LT(metresAt100(perCount), 0.1f);
}

struct SettingsCase {
    float degreesPerCount, zoomedScale;
    bool invertY;
    float stepFov;          // 0: unzoomed
    float expectX, expectY; // degrees for a move of (10, 10) counts
};

TEST_F(MouseLookTest, StoredSettingsChangeTheTurnAndInvertY) {
    const SettingsCase cases[] = {
        {0.25f, 1.f, false, 0.f, 2.5f, 2.5f},
        {0.25f, 1.f, true, 0.f, 2.5f, -2.5f},
        {0.1f, 0.5f, false, 12.f, 0.1f, 0.1f}, // 0.1 x 0.5 x 12/60 per count
        {0.1f, 2.f, true, 6.f, 0.2f, -0.2f},   // 0.1 x 2 x 6/60
    };
    Rig r = quietRig();
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.degreesPerCount + c.stepFov + c.zoomedScale);
        ControlSettings s;
        s.degreesPerCount = c.degreesPerCount;
        s.zoomedScale = c.zoomedScale;
        s.invertY = c.invertY;
        std::vector<Gun*> guns = r.guns;
        s.apply(*r.look, guns);
        r.gun->Zooming = c.stepFov > 0.f;
        if (r.gun->Zooming) r.gun->ZoomFOVLists = {c.stepFov};
        r.gun->IndexZoom = 0;
        step(2);
        const eng::Vec2 turn = turnFor(r, {10.f, 10.f});
        EXPECT_NEAR(turn.x, c.expectX, 1e-4f);
        EXPECT_NEAR(turn.y, c.expectY, 1e-4f);
    }
    eng::Input::setInvertY(false);
}

class PointerCaptureTest : public RifleFixture {
  protected:
    struct Play {
        PointerCapture* capture;
        eng::Object* pause;
        eng::Object* over;
    };
    Play build() {
        scene.beginBuild();
        eng::Object& pause = scene.createObject("PauseMenuPanel");
        eng::Object& over = scene.createObject("GameOverPanel");
        pause.setActive(false);
        over.setActive(false);
        auto& c = scene.createObject("PointerCapture").addComponent<PointerCapture>();
        c.panels = {eng::Ref<eng::Object>(&pause), eng::Ref<eng::Object>(&over)};
        scene.endBuild();
        step();
        return {&c, &pause, &over};
    }
    static bool held() { return MouseLock::MouseLocked && eng::Cursor::locked() && !eng::Cursor::visible(); }
};

TEST_F(PointerCaptureTest, HeldInPlayFreedByPanelsAndTakenBackWhenTheyClose) {
    Play p = build();
    EXPECT_FALSE(held()) << "free during the briefing";
    TextTyper::chkTrue = true;
    step();
    EXPECT_TRUE(held());
    for (eng::Object* panel : {p.pause, p.over}) {
        SCOPED_TRACE(panel->name());
        panel->setActive(true);
        step();
        EXPECT_FALSE(held());
        EXPECT_TRUE(eng::Cursor::visible());
        panel->setActive(false);
        step();
        EXPECT_TRUE(held());
    }
}

TEST_F(PointerCaptureTest, AFocusLossFreesItUntilAClickIntoTheView) {
    Play p = build();
    TextTyper::chkTrue = true;
    step();
    ASSERT_TRUE(held());
    ScriptedInput::setFocus(false);
    step();
    EXPECT_FALSE(held());
    EXPECT_TRUE(eng::Cursor::visible());
    ScriptedInput::setFocus(true);
    step(3);
    EXPECT_FALSE(held()) << "coming back alone doesn't grab the pointer";
    ScriptedInput::pressKey(eng::Key::MouseLeft);
    step();
    EXPECT_TRUE(held());

    // Lost again, then a pause in between: closing the pause takes it back without a click.
    ScriptedInput::setFocus(false);
    step();
    ScriptedInput::setFocus(true);
    p.pause->setActive(true);
    step();
    EXPECT_FALSE(held());
    p.pause->setActive(false);
    step();
    EXPECT_TRUE(held());
}

// A left click made while the pointer is free (the briefing's button, or the click that takes the pointer
// back after a focus loss) is no shot for as long as it is held; with the pointer held a click shoots.
TEST_F(PointerCaptureTest, AClickThatTakesThePointerIsNoShot) {
    buildRig();
    build();
    settle();
    auto shotsWhileHeldFor = [&](int frames) {
        const size_t before = Spawned::bullets.size();
        ScriptedInput::holdKey(eng::Key::MouseLeft);
        step(frames);
        ScriptedInput::releaseKey(eng::Key::MouseLeft);
        step(120); // the rifle is ready again whatever happened
        return Spawned::bullets.size() - before;
    };
    // The click that ends the briefing: the pointer is taken while the button is still down.
    const size_t before = Spawned::bullets.size();
    ScriptedInput::holdKey(eng::Key::MouseLeft);
    step();
    TextTyper::chkTrue = true;
    step(20);
    EXPECT_TRUE(held());
    EXPECT_EQ(Spawned::bullets.size(), before);
    ScriptedInput::releaseKey(eng::Key::MouseLeft);
    step(2);
    EXPECT_GT(shotsWhileHeldFor(20), 0u) << "with the pointer held, a click shoots";

    ScriptedInput::setFocus(false);
    step();
    ScriptedInput::setFocus(true);
    step(2);
    ASSERT_FALSE(held());
    EXPECT_EQ(shotsWhileHeldFor(20), 0u) << "the click back into the view";
    EXPECT_TRUE(held());
    EXPECT_GT(shotsWhileHeldFor(20), 0u);
}

TEST_F(PointerCaptureTest, LeavingTheSceneGivesThePointerBack) {
    Play p = build();
    TextTyper::chkTrue = true;
    step();
    ASSERT_TRUE(held());
    scene.destroyImmediate(p.capture->object());
    EXPECT_FALSE(held());
    EXPECT_TRUE(eng::Cursor::visible());
}

} // namespace
