/*
 * Drives a rifle frame by frame with scripted input and checks its state, its round counts and
 * what it spawns. A round travels from the reserve AmmoPack to the magazine Clip and on to the
 * chamber AmmoIn, and a shot empties the chamber. The tests build a rig, let it start, press a
 * button or call the rifle directly, and step again before reading the outcome, because input and
 * timers are handled in the frame updates. Entries in the Spawned lists outlive their objects, so
 * a test can ask both how many appeared and whether one is gone.
 */
#include "RifleFixture.h"

#include <algorithm>

using eng::ScriptedInput;

namespace {

class GunFiringTest : public RifleFixture {
  protected:
    /// Holds Fire1 for `seconds` and records the game time of every bullet spawned and every state change.
    struct Trace {
        std::vector<float> shots;
        std::vector<float> shells;
        std::vector<int> states; // gunState after each frame, repeats collapsed
    };
    // Samples after each frame, so a state that is entered and left within one step() does not
    // show up in the trace. The button is released at the end, so a caller can step on without
    // further shots from this hold.
    Trace holdFire(Rig& r, float seconds) {
        Trace t;
        ScriptedInput::holdButton("Fire1");
        const int frames = int(seconds / kDt);
        // Counting starts at the current list sizes, which keeps anything spawned before the call
        // out of the trace.
        size_t bullets = Spawned::bullets.size(), shells = Spawned::shells.size();
        for (int i = 0; i < frames; ++i) {
            step();
            // A loop rather than an if: two bullets in one frame give two entries with the same
            // time.
            for (; bullets < Spawned::bullets.size(); ++bullets)
                t.shots.push_back(now());
            for (; shells < Spawned::shells.size(); ++shells)
                t.shells.push_back(now());
            if (t.states.empty() || t.states.back() != r.gun->gunState) t.states.push_back(r.gun->gunState);
        }
        ScriptedInput::releaseButton("Fire1");
        return t;
    }
};

TEST_F(GunFiringTest, BoltActionFiresOnceWaitsWorksTheBoltAndIsReadyAtNinetyPercent) {
    Rig r = buildRig();
    settle();
    const Trace t = holdFire(r, 3.f);

    // Has to be an ASSERT, since the next line indexes the second shot.
    ASSERT_GE(t.shots.size(), 2u);
    const float gap = t.shots[1] - t.shots[0];
    // Cool-down, then a bolt that is done at 90 % of its clip; a few frames go to the state hand-overs.
    EXPECT_GE(gap, r.gun->CooldownTime + 0.9f * kBoltSeconds);
    EXPECT_LE(gap, r.gun->CooldownTime + 0.9f * kBoltSeconds + 5 * kDt);
    // The shell leaves at 35 % of the bolt.
    ASSERT_GE(t.shells.size(), 1u);
    // The shell's delay is measured from the shot, so it includes the whole cool-down before the
    // bolt's share.
    EXPECT_NEAR(t.shells[0] - t.shots[0], r.gun->CooldownTime + r.gun->BoltTime * kBoltSeconds, 4 * kDt);
    // Cool-down, ready with an empty chamber, bolt, then ready (or straight into the next shot's cool-down).
    ASSERT_GE(t.states.size(), 4u);
    EXPECT_EQ(std::vector<int>(t.states.begin(), t.states.begin() + 3),
              (std::vector<int>{Gun::kCooldown, Gun::kReady, Gun::kBolt}));
    // Both are valid because Fire1 is still held: if the next shot leaves in the frame the bolt
    // finishes, the sample already shows the cool-down.
    EXPECT_TRUE(t.states[3] == Gun::kReady || t.states[3] == Gun::kCooldown);
    // One round from the magazine per bolt cycle.
    EXPECT_EQ(r.gun->Clip, 30 - int(t.shells.size()));
}

TEST_F(GunFiringTest, BoltActionChamberAndMagazineFlow) {
    Rig r = buildRig();
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_EQ(Spawned::bullets.size(), 1u);
    EXPECT_EQ(r.gun->AmmoIn, 0);
    // The shot used the chambered round, so the magazine is still full.
    EXPECT_EQ(r.gun->Clip, 30);
    EXPECT_EQ(r.gun->gunState, Gun::kCooldown);
    step(int(0.8f / kDt) + 3); // cool-down over, bolt started
    EXPECT_EQ(r.gun->gunState, Gun::kBolt);
    // The magazine gives up its round when the bolt starts, while the chamber counts as loaded
    // once the bolt is done. In between, the round is in neither count.
    EXPECT_EQ(r.gun->Clip, 29);
    EXPECT_EQ(r.gun->AmmoIn, 0);
    EXPECT_EQ(r.anim->defaultClip(), "Bolt");
    step(int(1.f / kDt));
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    EXPECT_EQ(r.gun->AmmoIn, 1);
    EXPECT_EQ(Spawned::shells.size(), 1u);
    // One press is one shot: the rifle is ready and loaded again but does not fire by itself.
    EXPECT_EQ(Spawned::bullets.size(), 1u);
}

TEST_F(GunFiringTest, SemiAutomaticFiresEveryFireRateAndEjectsOnEachShot) {
    Rig r = buildRig();
    r.gun->SemiAuto = true;
    settle();
    const Trace t = holdFire(r, 1.f);

    ASSERT_GE(t.shots.size(), 4u);
    for (size_t i = 1; i < t.shots.size(); ++i) {
        // Strictly greater, because a shot needs more than FireRate to have passed. It then falls
        // on a later frame, which is why the upper bound allows two.
        EXPECT_GT(t.shots[i] - t.shots[i - 1], r.gun->FireRate);
        EXPECT_LE(t.shots[i] - t.shots[i - 1], r.gun->FireRate + 2 * kDt);
    }
    EXPECT_EQ(t.shells.size(), t.shots.size());
    // No bolt runs in this mode: the shot itself ejects the shell and chambers the next round, so
    // the magazine drops by one per shot and the chamber ends up full.
    EXPECT_EQ(r.gun->Clip, 30 - int(t.shots.size()));
    EXPECT_EQ(r.gun->AmmoIn, 1);
    // The repeats are collapsed, so a single entry means the rifle was ready after each sampled
    // frame.
    EXPECT_EQ(t.states, std::vector<int>{Gun::kReady});
}

TEST_F(GunFiringTest, EveryShotKicksFlashesAndPlaysTheShot) {
    Rig r = buildRig();
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    ASSERT_EQ(Spawned::bullets.size(), 1u);
    // Kicked by KickPower; the look controller may already have decayed it once this frame.
    EXPECT_GE(r.look->stunY, 10.f * 0.95f - 1e-4f);
    EXPECT_LE(r.look->stunY, 10.f);
    ASSERT_EQ(Spawned::flashes.size(), 1u);
    eng::Object* flash = Spawned::flashes[0].get();
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().parent(), &r.gun->MuzzlePoint->transform());
    EXPECT_EQ(r.audio->oneShotCount(), 1);
    EXPECT_TRUE(r.anim->isPlaying("Shoot"));
    // Three seconds and two frames outlast the flash. Its entry stays in the list and reads as
    // null, so the count alone would not show that it is gone.
    step(int(3.f / kDt) + 2);
    EXPECT_EQ(Spawned::flashes[0].get(), nullptr);
}

TEST_F(GunFiringTest, BulletsAreDestroyedAfterTheirLifeTime) {
    Rig r = buildRig();
    r.gun->LifeTimeBullet = 1.f;
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    ASSERT_EQ(Spawned::bullets.size(), 1u);
    // Checked on both sides of the one-second life: still there after about 0.9 s, gone after
    // about 1.1 s.
    step(int(0.9f / kDt));
    EXPECT_NE(Spawned::bullets[0].get(), nullptr);
    step(int(0.2f / kDt));
    EXPECT_EQ(Spawned::bullets[0].get(), nullptr);
}

TEST_F(GunFiringTest, AMissingBulletTemplateStillKicksAndUsesTheRound) {
    Rig r = buildRig();
    r.gun->Bullets.clear();
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_TRUE(Spawned::bullets.empty());
    // Above 9 leaves room for one decay step, from 10 to 9.5.
    EXPECT_GT(r.look->stunY, 9.f);
    EXPECT_EQ(r.gun->AmmoIn, 0);
    EXPECT_EQ(r.gun->gunState, Gun::kCooldown);
}

TEST_F(GunFiringTest, TheLastRoundOfTheMagazineStartsTheReloadAtOnce) {
    Rig r = buildRig();
    // Empty magazine, loaded chamber: the next shot is the last one before a reload.
    r.gun->Clip = 0;
    r.gun->AmmoIn = 1;
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_EQ(Spawned::bullets.size(), 1u);
    // Straight into the reload, without the cool-down.
    EXPECT_TRUE(r.gun->gunState == Gun::kReloadStart || r.gun->gunState == Gun::kReloading);
    // Time for the reload clip and the bolt that follows it, plus ten frames for the state
    // hand-overs.
    step(int(kReloadSeconds / kDt) + int(kBoltSeconds / kDt) + 10);
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    EXPECT_EQ(r.gun->AmmoIn, 1);
    EXPECT_EQ(r.gun->Clip, 29); // refilled, then one chambered by the bolt
}

// Settings for one reload and the counts expected afterwards. clipAfter is one below the refill,
// because the bolt has already moved a round into the chamber.
struct ReloadCase {
    const char* name;
    bool infinity;
    int ammoPack, clipSize;
    int clipAfter, packAfter; // when the reload (and the bolt after it) is done
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from the fixture.
class GunReloadTest : public GunFiringTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(GunReloadTest, ReloadKeyRefillsByTheAmmoRules) {
    const ReloadCase& c = GetParam();
    Rig r = buildRig();
    r.gun->InfinityAmmo = c.infinity;
    r.gun->AmmoPack = c.ammoPack;
    r.gun->ClipSize = c.clipSize;
    r.gun->Clip = c.clipSize;
    step();
    ScriptedInput::pressKey(eng::Key::R);
    step();
    // The chambered round and the magazine are thrown away, not returned to the reserve.
    EXPECT_EQ(r.gun->AmmoIn, 0);
    // The reserve is not charged when the reload begins; it pays when the magazine is refilled.
    EXPECT_EQ(r.gun->AmmoPack, c.ammoPack);
    // Stops six frames short of the refill point, so rounding and the frames already spent cannot
    // carry it past.
    step(int(0.8f * kReloadSeconds / kDt) - 6);
    EXPECT_EQ(r.gun->Clip, 0) << "refilled before 80 % of the clip";
    // Covers the last fifth of the reload and the bolt. The twelve extra frames make up for the
    // six held back above and for the hand-overs.
    step(int((0.2f * kReloadSeconds + kBoltSeconds) / kDt) + 12);
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    EXPECT_EQ(r.gun->Clip, c.clipAfter);
    EXPECT_EQ(r.gun->AmmoPack, c.packAfter);
    EXPECT_EQ(r.gun->AmmoIn, 1);
}

// A refill takes ClipSize or what the reserve still has, whichever is less. FullReserve takes 30
// of 90, leaving 60 and, after the bolt, 29; ShortReserve takes all 25, leaving 0 and 24. With
// infinite ammo the reserve is neither read nor charged, so even 0 gives a full magazine. The
// names become part of the test names and must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Rules, GunReloadTest,
                         ::testing::Values(ReloadCase{"Infinite", true, 90, 30, 29, 90},
                                           ReloadCase{"InfiniteWithEmptyReserve", true, 0, 30, 29, 0},
                                           ReloadCase{"FullReserve", false, 90, 30, 29, 60},
                                           ReloadCase{"ShortReserve", false, 25, 30, 24, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunFiringTest, WithAnEmptyReserveTheReloadFallsBackAtOnce) {
    Rig r = buildRig();
    r.gun->InfinityAmmo = false;
    r.gun->AmmoPack = 0;
    step();
    // Reload() itself throws the rounds away and enters kReloadStart; whether there is anything to
    // load is decided in the next frame. That is why both counts below stay at 0.
    r.gun->Reload();
    EXPECT_EQ(r.gun->gunState, Gun::kReloadStart);
    step();
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    step(int(3.f / kDt));
    EXPECT_EQ(r.gun->Clip, 0);
    EXPECT_EQ(r.gun->AmmoIn, 0);
    EXPECT_FALSE(r.anim->isPlaying("Reload"));
    // Nothing to fire.
    ScriptedInput::pressButton("Fire1");
    step(2);
    EXPECT_TRUE(Spawned::bullets.empty());
}

TEST_F(GunFiringTest, ReloadOutsideTheReadyStateDoesNothing) {
    Rig r = buildRig();
    settle();
    ScriptedInput::pressButton("Fire1");
    step();
    ASSERT_EQ(r.gun->gunState, Gun::kCooldown);
    // Tried directly and through the holder, since both must respect the cool-down.
    r.gun->Reload();
    r.holder->Reload();
    EXPECT_EQ(r.gun->gunState, Gun::kCooldown);
    EXPECT_EQ(r.gun->Clip, 30);
    EXPECT_EQ(r.gun->AmmoIn, 0);
}

TEST_F(GunFiringTest, ReloadWhenReadyDiscardsEvenAFullRifle) {
    Rig r = buildRig();
    step();
    ASSERT_EQ(r.gun->gunState, Gun::kReady);
    r.holder->Reload();
    EXPECT_EQ(r.gun->AmmoIn, 0);
    EXPECT_EQ(r.gun->Clip, 0);
    EXPECT_EQ(r.gun->gunState, Gun::kReloadStart);
}

TEST_F(GunFiringTest, ARifleWithoutAReloadClipCyclesBetweenReadyAndReloadStart) {
    Rig r = buildRig();
    r.anim->removeClip("Reload");
    step();
    r.gun->Reload();
    std::vector<int> states;
    for (int i = 0; i < 6; ++i) {
        step();
        states.push_back(r.gun->gunState);
    }
    // 0 is kReady and 3 is kReloadStart. Without a clip the reload drops back to ready, where the
    // empty magazine starts it again one frame later, so the states alternate and nothing is ever
    // refilled.
    EXPECT_EQ(states, (std::vector<int>{0, 3, 0, 3, 0, 3}));
    EXPECT_EQ(r.gun->Clip, 0);
}

TEST_F(GunFiringTest, AnInactiveRifleNeitherFiresNorCycles) {
    Rig r = buildRig();
    step();
    r.gun->Active = false;
    // An empty chamber over a full magazine would make an active rifle work its bolt, so an
    // unchanged Clip shows that the cycle stands still.
    r.gun->AmmoIn = 0;
    ScriptedInput::holdButton("Fire1");
    step(10);
    EXPECT_TRUE(Spawned::bullets.empty());
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    EXPECT_EQ(r.gun->Clip, 30);
}

TEST_F(GunFiringTest, SetActiveSwitchesTheObjectAndClearsTheZoom) {
    Rig r = buildRig();
    step();
    // Sets up a zoomed rifle by hand, with a view that differs from fovTemp, so each value checked
    // below must have been reset by SetActive(false).
    r.gun->Zooming = true;
    r.gun->IndexZoom = 2;
    r.camera->setFieldOfView(12.f);
    r.gun->SetActive(false);
    EXPECT_FALSE(r.gun->object().activeSelf());
    EXPECT_FALSE(r.gun->Active);
    EXPECT_FALSE(r.gun->Zooming);
    EXPECT_EQ(r.gun->IndexZoom, 0);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), r.gun->fovTemp);
    r.gun->SetActive(true);
    EXPECT_TRUE(r.gun->object().activeInHierarchy());
    EXPECT_TRUE(r.gun->Active);
}

} // namespace

namespace {

class GunFiringEdgeTest : public RifleFixture {};

TEST_F(GunFiringEdgeTest, ARifleWithoutABoltClipWorksTheBoltAtOnceRatherThanJamming) {
    Rig r = buildRig();
    r.anim->removeClip("Bolt");
    settle();
    ScriptedInput::pressButton("Fire1");
    // Only the cool-down and four frames are allowed: the missing bolt must take no time, yet
    // still eject the shell and chamber a round.
    step(int(0.8f / kDt) + 4);
    EXPECT_EQ(r.gun->gunState, Gun::kReady);
    EXPECT_EQ(r.gun->AmmoIn, 1);
    EXPECT_EQ(r.gun->Clip, 29);
    EXPECT_EQ(Spawned::shells.size(), 1u);
    EXPECT_EQ(eng::Log::count("has no 'Bolt' clip"), 1);
}

TEST_F(GunFiringEdgeTest, WithoutTheViewCameraTheRifleLogsOnceAndSpawnsNothing) {
    Rig r = buildRig({.input = false});
    r.holder->FPScamera = nullptr;
    // Both references have to go, because the holder hands its own camera to the rifles at start.
    r.gun->NormalCamera = nullptr;
    settle();
    // Called directly, as this rig is built without the input reader.
    r.gun->Shoot();
    step(3);
    EXPECT_TRUE(Spawned::bullets.empty());
    EXPECT_EQ(r.gun->AmmoIn, 0); // the shot itself still happened
    EXPECT_TRUE(eng::Log::contains("has no NormalCamera"));
}

} // namespace
