/*
 * Checks how the zoom state of a rifle reaches the camera, the lens, the overlay and the look
 * controller. Zooming says whether the scope is in use and IndexZoom picks an entry of
 * ZoomFOVLists; the frame update then eases the camera towards that entry, or back to fovTemp. It
 * also derives the static Gun::MouseSensitiveZoom, which the look controller picks up one frame
 * later. The tests therefore set the fields or call the zoom methods, and step before they read
 * the view.
 */
#include "RifleFixture.h"

using eng::ScriptedInput;

namespace {

class GunZoomTest : public RifleFixture {};

// The first three are inputs and zoomSensitivity is the expected result: mouseSensitive *
// zoomSensitive * stepFov / 60. For example, 1 * 0.5 * 20 / 60 gives a sixth.
struct SensitivityCase {
    float mouseSensitive;
    float zoomSensitive;
    float stepFov;
    float zoomSensitivity;
};

TEST_F(GunZoomTest, ZoomedSensitivityFollowsTheStepsShareOfTheUnzoomedView) {
    // The unzoomed view is 60 degrees: a 10-degree step looks at a sixth of it.
    const SensitivityCase cases[] = {{1.f, 1.f, 10.f, 1.f / 6.f},
                                     {1.f, 1.f, 5.f, 1.f / 12.f},
                                     {2.f, 1.f, 10.f, 1.f / 3.f},
                                     {1.f, 0.5f, 20.f, 1.f / 6.f},
                                     {1.f, 1.f, 60.f, 1.f}};
    Rig r = buildRig();
    step();
    r.gun->fovTemp = 60.f;
    for (const SensitivityCase& c : cases) {
        SCOPED_TRACE(c.stepFov);
        r.gun->MouseSensitive = c.mouseSensitive;
        r.gun->ZoomSensitive = c.zoomSensitive;
        // A list with one entry, so index 0 selects the step under test.
        r.gun->ZoomFOVLists = {c.stepFov};
        r.gun->IndexZoom = 0;
        r.gun->Zooming = true;
        step();
        EXPECT_NEAR(Gun::MouseSensitiveZoom, c.zoomSensitivity, 1e-6f);
        step(); // the look controller gets the value a frame later
        EXPECT_NEAR(r.look->sensitivityXMult, c.zoomSensitivity, 1e-6f);
        EXPECT_NEAR(r.look->sensitivityYMult, c.zoomSensitivity, 1e-6f);
        EXPECT_TRUE(r.look->Noise);
    }
    r.gun->Zooming = false;
    step();
    // Out of the zoom the plain MouseSensitive applies, without the view's share.
    EXPECT_FLOAT_EQ(r.look->sensitivityXMult, r.gun->MouseSensitive);
    EXPECT_FALSE(r.look->Noise);
}

TEST_F(GunZoomTest, TheFieldOfViewEasesATenthPerFrameAndTheLensIsOnExactlyWhileZoomed) {
    Rig r = buildRig();
    step();
    ASSERT_FLOAT_EQ(r.gun->fovTemp, 60.f);
    ScriptedInput::pressButton("Fire2");
    step();
    EXPECT_TRUE(r.gun->Zooming);
    EXPECT_TRUE(r.lens->enabled());
    // A tenth of the way from 60 to 20 is 4 degrees, so the first frame ends at 56.
    EXPECT_NEAR(r.camera->fieldOfView(), 60.f + (20.f - 60.f) / 10.f, 1e-4f);
    // After 81 frames in all, 40 * 0.9^81 or about 0.008 degrees are left, just inside the
    // tolerance.
    step(80);
    EXPECT_NEAR(r.camera->fieldOfView(), 20.f, 0.01f);
    // The rifle model is hidden while zoomed, the crosshair too; the scope overlay shows.
    EXPECT_FALSE(r.gunView->enabled());
    EXPECT_FALSE(r.crosshair->enabled());
    EXPECT_TRUE(r.scope->activeSelf());

    ScriptedInput::pressButton("Fire2");
    step();
    EXPECT_FALSE(r.gun->Zooming);
    EXPECT_FALSE(r.lens->enabled());
    // Easing out begins from the view reached so far: 20 + 4 = 24.
    EXPECT_NEAR(r.camera->fieldOfView(), 20.f + (60.f - 20.f) / 10.f, 0.01f);
    EXPECT_TRUE(r.gunView->enabled());
    EXPECT_TRUE(r.crosshair->enabled());
    EXPECT_FALSE(r.scope->activeSelf());
}

TEST_F(GunZoomTest, TheScopeOverlayIsHiddenAtStart) {
    Rig r = buildRig();
    // Shown by hand, so that it is hidden afterwards proves the start does it.
    r.scope->setActive(true);
    step();
    EXPECT_FALSE(r.scope->activeSelf());
}

TEST_F(GunZoomTest, AZoomStepBeyondTheListLeavesTheViewAlone) {
    Rig r = buildRig();
    step();
    r.camera->setFieldOfView(33.f);
    // The sensitivity is static and may carry a value from before, so it is compared with itself
    // rather than with a constant.
    const float sens = Gun::MouseSensitiveZoom;
    r.gun->IndexZoom = 7;
    r.gun->Zooming = true;
    step(5);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 33.f);
    EXPECT_FLOAT_EQ(Gun::MouseSensitiveZoom, sens);
    // The lens follows Zooming alone and does not ask whether the step exists.
    EXPECT_TRUE(r.lens->enabled());
}

struct DeltaCase {
    int start;
    int plus;
    int expected;
};

// ZoomDelta looks just at whether plus is at least 1: if so it goes up one step while below the
// last, otherwise down one while above 0. So {5, -3} gives 4, not 2.
TEST_F(GunZoomTest, ZoomDeltaStepsWithinTheList) {
    // Three steps: 0, 1, 2.
    const DeltaCase cases[] = {
        {0, 1, 1},  {1, 1, 2},  {2, 1, 2}, // in, and not past the last step
        {2, -1, 1}, {1, 0, 0},             // 0 steps back like a negative argument
        {0, -1, 0}, {0, 0, 0},             // not below 0
        {5, 1, 5},  {5, -3, 4}, {0, 7, 1}, // beyond the list: only back; any plus >= 1 is one step
    };
    Rig r = buildRig();
    step();
    for (const DeltaCase& c : cases) {
        r.gun->IndexZoom = c.start;
        r.gun->ZoomDelta(c.plus);
        EXPECT_EQ(r.gun->IndexZoom, c.expected) << c.start << " " << c.plus;
    }
    // An inactive rifle ignores the call, although step 1 could still go up.
    r.gun->Active = false;
    r.gun->IndexZoom = 1;
    r.gun->ZoomDelta(1);
    EXPECT_EQ(r.gun->IndexZoom, 1);
}

TEST_F(GunZoomTest, ScrollWheelStepsTheZoom) {
    Rig r = buildRig();
    step();
    ScriptedInput::scrollWheel(1.f);
    step();
    EXPECT_EQ(r.gun->IndexZoom, 1);
    ScriptedInput::scrollWheel(1.f);
    step();
    ScriptedInput::scrollWheel(1.f);
    step();
    EXPECT_EQ(r.gun->IndexZoom, 2);
    ScriptedInput::scrollWheel(-1.f);
    step();
    EXPECT_EQ(r.gun->IndexZoom, 1);
    // Three frames without scrolling: one turn of the wheel counts once and does not carry over.
    step(3);
    EXPECT_EQ(r.gun->IndexZoom, 1);
}

TEST_F(GunZoomTest, ZoomToggleWalksTheStepsAndWrapsToZero) {
    Rig r = buildRig();
    step();
    struct Expect {
        bool zooming;
        int index;
    };
    // The toggle raises the index first and leaves the zoom when it passes the end. From 0 it goes
    // to 1, then 2, then 3 wraps to 0 with the zoom off. Entry 0 is thus skipped by toggling, and
    // a list of one wraps on the first call.
    const Expect seq[] = {{true, 1}, {true, 2}, {false, 0}, {true, 1}};
    for (const Expect& e : seq) {
        r.holder->ZoomToggle();
        EXPECT_EQ(r.gun->Zooming, e.zooming);
        EXPECT_EQ(r.gun->IndexZoom, e.index);
    }
    // A single-step rifle toggles straight back out.
    r.gun->ZoomFOVLists = {8.f};
    r.gun->IndexZoom = 0;
    r.gun->ZoomToggle();
    EXPECT_FALSE(r.gun->Zooming);
    EXPECT_EQ(r.gun->IndexZoom, 0);
}

TEST_F(GunZoomTest, Zoom1LeavesTheZoomButNotTheOverlay) {
    Rig r = buildRig();
    step();
    r.gun->Zoom();
    ASSERT_TRUE(r.scope->activeSelf());
    // Clears Zooming but leaves the overlay and the crosshair as Zoom() set them, unlike a second
    // press of Fire2.
    r.gun->Zoom1();
    EXPECT_FALSE(r.gun->Zooming);
    EXPECT_TRUE(r.scope->activeSelf());
    EXPECT_FALSE(r.crosshair->enabled());
}

} // namespace
