/*
 * Checks how one holder manages the rifles below it. In its first frame it collects them, gives
 * them the camera and activates the first, so the tests step once before they use it. SwitchGun
 * then moves the active flag, CurrentGun and GunIndex together, and the other commands are passed
 * to CurrentGun.
 */
#include "RifleFixture.h"

using eng::ScriptedInput;

namespace {

class GunHanddleTest : public RifleFixture {
  protected:
    // One flag per rifle in the order of the rig, so a single comparison shows both which rifle is
    // on and that the others are off.
    static std::vector<bool> activity(const Rig& r) {
        std::vector<bool> out;
        for (Gun* g : r.guns)
            out.push_back(g->object().activeSelf());
        return out;
    }
};

TEST_F(GunHanddleTest, AtStartTheHolderCollectsItsRiflesHandsThemTheCameraAndActivatesTheFirst) {
    Rig r = buildRig({.rifles = 4});
    // Cleared so that a camera found later must come from the holder. The view of 55 likewise
    // shows that fovTemp is read from the camera at start.
    for (Gun* g : r.guns)
        g->NormalCamera = nullptr;
    r.camera->setFieldOfView(55.f);
    step();
    ASSERT_EQ(r.holder->Guns.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.holder->Guns[i].get(), r.guns[i]);
        EXPECT_EQ(r.guns[i]->NormalCamera.get(), r.camera);
        EXPECT_FLOAT_EQ(r.guns[i]->fovTemp, 55.f);
    }
    EXPECT_EQ(activity(r), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(r.holder->CurrentGun.get(), r.guns[0]);
    EXPECT_EQ(r.holder->GunIndex, 0);
    EXPECT_TRUE(r.guns[0]->Active);
    EXPECT_FALSE(r.guns[1]->Active);
}

TEST_F(GunHanddleTest, QCyclesThroughTheRiflesInOrder) {
    Rig r = buildRig({.rifles = 3});
    step();
    // Starting from rifle 0, the third press wraps from 2 back to 0.
    const int expected[] = {1, 2, 0, 1};
    for (int want : expected) {
        ScriptedInput::pressKey(eng::Key::Q);
        // The second frame would expose a press that is handled twice, as the index would be one
        // too far.
        step(2);
        EXPECT_EQ(r.holder->GunIndex, want);
        EXPECT_EQ(r.holder->CurrentGun.get(), r.guns[size_t(want)]);
        std::vector<bool> on(3, false);
        on[size_t(want)] = true;
        EXPECT_EQ(activity(r), on);
    }
}

TEST_F(GunHanddleTest, AnIndexOutOfRangeLeavesEveryRifleInactive) {
    Rig r = buildRig({.rifles = 4});
    step();
    // With four rifles, 4 is the first index past the end.
    for (int bad : {5, -1, 4}) {
        // Back to a valid state first, so each bad index has an active rifle to turn off.
        r.holder->SwitchGun(0);
        r.holder->SwitchGun(bad);
        // The rifles are switched off even when the index matches none of them, while CurrentGun
        // and GunIndex still point to rifle 0.
        EXPECT_EQ(activity(r), (std::vector<bool>(4, false))) << bad;
        EXPECT_EQ(r.holder->CurrentGun.get(), r.guns[0]) << "keeps its old value";
        EXPECT_EQ(r.holder->GunIndex, 0);
    }
}

TEST_F(GunHanddleTest, AHolderWhoseCameraIsOffSwitchesNothing) {
    Rig r = buildRig({.rifles = 2});
    step();
    r.camera->setEnabled(false);
    r.holder->SwitchGun(1);
    // Unlike a bad index, a disabled camera stops the switch before any rifle is turned off.
    EXPECT_EQ(activity(r), (std::vector<bool>{true, false}));
    EXPECT_EQ(r.holder->GunIndex, 0);
}

TEST_F(GunHanddleTest, CommandsGoToTheCurrentRifle) {
    Rig r = buildRig({.rifles = 2});
    step();
    r.holder->SwitchGun(1);
    Gun& g = *r.guns[1];
    r.holder->OffsetAdjust({2, 3});
    r.holder->ZoomAdjust(1);
    EXPECT_EQ(g.Offset, eng::Vec2(2, 3));
    EXPECT_EQ(g.IndexZoom, 1);
    EXPECT_EQ(r.guns[0]->Offset, eng::Vec2(0));
    r.holder->Zoom();
    EXPECT_TRUE(g.Zooming);
    step(); // the newly active rifle finds its look controller at its start
    r.holder->HoldBreath(0);
    EXPECT_FLOAT_EQ(r.look->breathHolderValtarget, 0.f);
}

TEST_F(GunHanddleTest, WithoutACurrentRifleCommandsAreIgnored) {
    Rig r = buildRig({.rifles = 0});
    step();
    EXPECT_FALSE(r.holder->CurrentGun);
    r.holder->Shoot();
    r.holder->Zoom();
    r.holder->ZoomToggle();
    r.holder->ZoomAdjust(1);
    r.holder->OffsetAdjust({1, 1});
    r.holder->Reload();
    r.holder->HoldBreath(0);
    // Without an index this means the next rifle, which must also work when there are none to
    // cycle through.
    r.holder->SwitchGun();
    // Still at its starting value: HoldBreath(0) had no rifle to pass it on.
    EXPECT_FLOAT_EQ(r.look->breathHolderValtarget, 1.f);
    ScriptedInput::holdButton("Fire1");
    step(5);
    EXPECT_TRUE(Spawned::bullets.empty());
}

TEST_F(GunHanddleTest, SwitchGunCanBeCalledByName) {
    Rig r = buildRig({.rifles = 2});
    step();
    // Sent without an argument, the call moves on to the next rifle, here from 0 to 1.
    EXPECT_TRUE(r.root->sendMessage(GunHanddle::Calls::SwitchGun));
    EXPECT_EQ(r.holder->GunIndex, 1);
}

TEST_F(GunHanddleTest, TheInputReaderStartsWithAFreePointer) {
    // Locked first, so the free pointer below is the work of the input reader's start.
    MouseLock::SetMouseLocked(true);
    EXPECT_FALSE(eng::Cursor::visible());
    EXPECT_TRUE(eng::Cursor::locked());
    Rig r = buildRig();
    step();
    EXPECT_FALSE(MouseLock::MouseLocked);
    EXPECT_TRUE(eng::Cursor::visible());
    EXPECT_FALSE(eng::Cursor::locked());
}

} // namespace
