/*
 * Plays the guns of the shooter family through scripted buttons and watches ammunition, animation
 * clips, spawned cases and player state while frames are stepped. It covers firing, reloading,
 * grenades, running, aiming and inventory messages. Ammunition set inside the gun() setup is there
 * before the first frame and so fixes the magazine size; set after gun() returns, it changes just
 * what is loaded. The waits follow from the clip lengths in the fixture, so a changed length there
 * moves the windows checked here.
 */
#include "ShooterFixture.h"

#include "engine/render/Camera.h"
#include "game/arsenal/GunHandling.h"

namespace {

using eng::ScriptedInput;

class ShooterTest : public ShooterFixture {
  public:
    // Gives the gun 100 rounds, more than the tested guns can fire in 2 s, so no reload cuts into
    // the count. It has to be public: the tests are classes derived from this one, and C++ doesn't
    // let them form &ShooterTest::shots from a protected member.
    template <class G> int shots() {
        G& g = gun<G>([](G& g, eng::Object&, Player&) {
            g.currentammo = 100;
            // The requires checks let one body serve guns with a bolt, with a pump or with
            // neither.
            if constexpr (requires { g.boltAnim; }) g.boltAnim = "cycle";
            if constexpr (requires { g.pumpAnim; }) g.pumpAnim = "cycle";
        });
        EXPECT_LE(hold(g, 2.f), 1) << "never two shots in a frame";
        return 100 - int(g.currentammo);
    }

    /// Holds "Fire1" for `s` seconds; returns the largest number of shots fired in one frame.
    template <class G> int hold(G& g, float s) {
        ScriptedInput::holdButton("Fire1");
        int most = 0;
        for (int i = 0; i < int(s / kDt); ++i) {
            const int before = int(g.currentammo);
            step();
            most = std::max(most, before - int(g.currentammo));
        }
        ScriptedInput::releaseButton("Fire1");
        step();
        return most;
    }
};

TEST_F(ShooterTest, HoldingTheTriggerFiresOnceForEachShotClip) {
    // One shot per fire clip at its speed (0.2 s), never two in a frame; the bolt rifle and the shotgun add
    // their bolt or pump (0.5 s) and play the shot at normal speed.
    struct Case {
        const char* name;
        int (ShooterTest::*shotsInTwoSeconds)();
        int low, high;
    };
    // At 0.2 s a shot, 2 s give about 10, with one either way allowed. The bolt rifle and the
    // shotgun need 0.22 + 0.5 = 0.72 s, which fits shots at 0, 0.72 and 1.44 s; 2 is accepted as
    // well.
    const Case cases[] = {{"general", &ShooterTest::shots<GenericShooter>, 9, 11},
                          {"machine gun", &ShooterTest::shots<LMGshooter>, 9, 11},
                          {"twin pistols", &ShooterTest::shots<akimboShooter>, 9, 11},
                          {"bolt rifle", &ShooterTest::shots<SniperShooter>, 2, 3},
                          {"shotgun", &ShooterTest::shots<ShotgunShooter>, 2, 3}};
    for (const Case& c : cases) {
        scene.destroyAll();
        const int n = (this->*c.shotsInTwoSeconds)();
        EXPECT_GE(n, c.low) << c.name;
        EXPECT_LE(n, c.high) << c.name;
    }
}

TEST_F(ShooterTest, ReloadRefillsTheMagazineAndDropsWhatWasLeft) {
    struct Case {
        int loaded, spare, afterLoaded, afterSpare;
    };
    // What was loaded is lost, not returned to the spare rounds. With 5 loaded and 200 spare the
    // magazine is filled with 20 and 180 remain; with 8 spare it holds 8; and 19 loaded with 1
    // spare ends at 1, fewer than before.
    for (const Case c : {Case{5, 200, 20, 180}, Case{5, 8, 8, 0}, Case{19, 1, 1, 0}}) {
        scene.destroyAll();
        GenericShooter& g = gun<GenericShooter>([&](GenericShooter& g, eng::Object&, Player&) {
            g.currentammo = 20; // the magazine size, taken before the first frame
            g.ammo = c.spare;
        });
        g.currentammo = c.loaded;
        ScriptedInput::pressButton("Reload");
        step();
        EXPECT_TRUE(g.isreloading);
        EXPECT_FALSE(p_.pc->canclimb) << "no climbing mid-reload";
        seconds(kReload + 0.1f);
        EXPECT_FALSE(g.isreloading);
        EXPECT_TRUE(p_.pc->canclimb);
        EXPECT_EQ(g.currentammo, c.afterLoaded);
        EXPECT_EQ(g.ammo, c.afterSpare);
        // The inventory holds its own count of spare rounds for the weapon, which must agree with
        // the gun's.
        EXPECT_EQ(p_.inv->WeaponsAmmo[0], c.afterSpare);
    }
}

TEST_F(ShooterTest, TheMagazineModelHidesForHalfTheReload) {
    eng::Object* mag = nullptr;
    GenericShooter& g = gun<GenericShooter>([&](GenericShooter& g, eng::Object& w, Player&) {
        mag = &w.scene().createObject("Magazine", &w);
        g.clipShell = mag;
    });
    g.currentammo = 3;
    ScriptedInput::pressButton("Reload");
    // The reload lasts 1 s, so the model must be hidden at the start and back once these two
    // frames and another 0.5 s have passed.
    step(2);
    EXPECT_FALSE(mag->activeSelf());
    seconds(0.5f * kReload);
    EXPECT_TRUE(mag->activeSelf());
}

TEST_F(ShooterTest, TheBoltFollowsEveryShotButTheLastAndEndsAnEmptyReload) {
    SniperShooter& g = gun<SniperShooter>([](SniperShooter& g, eng::Object&, Player&) {
        g.boltAnim = "cycle";
        g.currentammo = 2;
        g.ammo = 10;
    });
    auto& anim = *g.getComponent<eng::Animation>();
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_EQ(g.currentammo, 1);
    // The shot clip takes 0.22 s, so at 0.27 s the 0.5 s bolt clip is running, and at 0.77 s it
    // has ended and thrown out one case.
    seconds(kFire + 0.05f);
    EXPECT_TRUE(anim.isPlaying("cycle")) << "bolt after the first shot";
    seconds(kCycle);
    EXPECT_EQ(Spawned::count("TestCase"), 1);
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_EQ(g.currentammo, 0);
    seconds(kFire + 0.05f);
    EXPECT_FALSE(anim.isPlaying("cycle")) << "the last cartridge fires without the bolt";
    EXPECT_EQ(Spawned::count("TestCase"), 1);
    // The empty magazine reloads by itself and the reload ends by working the bolt.
    seconds(kReload);
    // The 1 s reload follows the 0.22 s shot clip, so it ends about 1.22 s after the shot. This
    // check at 1.27 s finds two rounds loaded and the bolt working, which throws out the case held
    // back since the last shot.
    EXPECT_EQ(g.currentammo, 2);
    EXPECT_TRUE(anim.isPlaying("cycle"));
    seconds(kCycle + 0.05f);
    EXPECT_FALSE(g.isreloading);
    EXPECT_EQ(Spawned::count("TestCase"), 2);
}

TEST_F(ShooterTest, TheShotgunLoadsShellByShellThenPumpsWhenItWasEmpty) {
    ShotgunShooter& g = gun<ShotgunShooter>([](ShotgunShooter& g, eng::Object&, Player&) {
        g.pumpAnim = "cycle";
        g.toreloadAnim = "toreload";
        g.reloadonceAnim = "reloadonce";
        g.reloadlastAnim = "reloadlast";
        g.reloadlastpumpAnim = "reloadlastpump";
        g.currentammo = 6;
        g.ammo = 3;
    });
    auto& anim = *g.getComponent<eng::Animation>();
    // Setup put 6 shells in the gun; with 3 spare, loading ends for want of spares and not because
    // the gun is full.
    g.currentammo = 0;
    step(); // empty with stock: the reload starts by itself
    EXPECT_TRUE(g.isreloading);
    std::vector<int> loads;
    bool pumped = false;
    // The limit of 150 frames turns a reload that never ends into a failure instead of a hang.
    for (int i = 0; i < 150 && g.isreloading; ++i) {
        if (loads.empty() || loads.back() != g.currentammo) loads.push_back(g.currentammo);
        pumped |= anim.isPlaying("reloadlastpump");
        step();
    }
    EXPECT_FALSE(g.isreloading);
    EXPECT_EQ(loads, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g.ammo, 0);
    EXPECT_TRUE(pumped);
    EXPECT_EQ(Spawned::count("TestCase"), 1) << "the pump throws the case out";
}

TEST_F(ShooterTest, TheRevolverDropsItsCasesAndLoadsChamberByChamber) {
    RevolverShooter& g = gun<RevolverShooter>([](RevolverShooter& g, eng::Object& w, Player&) {
        g.toreloadAnim = "toreload";
        g.reloadlastAnim = "reloadlast";
        g.reloadB1Anim = "reloadB1", g.reloadB2Anim = "reloadB2", g.reloadB3Anim = "reloadB3";
        g.reloadB4Anim = "reloadB4", g.reloadB5Anim = "reloadB5", g.reloadB6Anim = "reloadB6";
        g.currentammo = 6;
        g.ammo = 30;
        eng::Object* b[6];
        for (int k = 0; k < 6; ++k)
            b[k] = &w.scene().createObject("Bullet" + std::to_string(k + 1), &w);
        g.bullet1 = b[0], g.bullet2 = b[1], g.bullet3 = b[2], g.bullet4 = b[3], g.bullet5 = b[4],
        g.bullet6 = b[5];
    });
    auto& anim = *g.getComponent<eng::Animation>();
    // Two of six loaded means four spent cases and four chambers to fill, worked from reloadB4
    // down to reloadB1. Unlike GenericShooter, the revolver keeps its loaded rounds, so 30 spare
    // less 4 leaves 26.
    g.currentammo = 2;
    ScriptedInput::pressButton("Reload");
    std::vector<std::string> order;
    int casesAtOnce = -1;
    for (int i = 0; i < 200; ++i) {
        step();
        const int cases = Spawned::count("TestCase");
        // The value -1 means no case has fallen yet, so the count is taken on the first frame with
        // cases and shows whether they fell together.
        if (cases > 0 && casesAtOnce < 0) casesAtOnce = cases;
        for (int k = 1; k <= 6; ++k) {
            const std::string n = "reloadB" + std::to_string(k);
            if (anim.isPlaying(n) && (order.empty() || order.back() != n)) order.push_back(n);
        }
        // The loop can't end in its first six frames, so a reload flag that isn't raised at once
        // doesn't stop it early.
        if (!g.isreloading && i > 5) break;
    }
    EXPECT_EQ(casesAtOnce, 4) << "the four fired cases fall out together";
    EXPECT_EQ(order, (std::vector<std::string>{"reloadB4", "reloadB3", "reloadB2", "reloadB1"}));
    EXPECT_EQ(g.currentammo, 6);
    EXPECT_EQ(g.ammo, 26);
    EXPECT_TRUE(g.bullet1->activeSelf() && g.bullet6->activeSelf());
}

TEST_F(ShooterTest, TheMachineGunsBeltShortensWithTheLastRounds) {
    std::vector<eng::Object*> belt;
    LMGshooter& g = gun<LMGshooter>([&](LMGshooter& g, eng::Object& w, Player&) {
        for (int k = 0; k < 7; ++k)
            belt.push_back(&w.scene().createObject("Link" + std::to_string(k + 1), &w));
        g.bullet1 = belt[0], g.bullet2 = belt[1], g.bullet3 = belt[2], g.bullet4 = belt[3];
        g.bullet5 = belt[4], g.bullet6 = belt[5], g.bullet7 = belt[6];
        g.reloadBAnim = "reloadB";
        g.chainAnim = "chain";
        g.currentammo = 100;
    });
    auto shown = [&] {
        std::vector<bool> v;
        for (auto* b : belt)
            v.push_back(b->activeSelf());
        return v;
    };
    g.currentammo = 3;
    step();
    // The belt shows one link more than the rounds left: 3 rounds leave 4 links, and the last of
    // those is nextbullet.
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false, false, false}));
    EXPECT_EQ(g.nextbullet.get(), belt[3]);
    ScriptedInput::pressButton("Fire1");
    step();
    EXPECT_FALSE(belt[3]->activeSelf()) << "the shot takes the next cartridge at once";
    EXPECT_EQ(g.currentammo, 2);
    EXPECT_FLOAT_EQ(g.recoil, 4.f);
}

TEST_F(ShooterTest, TheTwinPistolsAlternateOnOneMagazine) {
    akimboShooter& g = gun<akimboShooter>([](akimboShooter& g, eng::Object&, Player&) {
        g.currentammo = 10;
        g.projectilecount = 2;
    });
    DamageProbe& wallHits = target();
    auto& anim = *g.getComponent<eng::Animation>();
    std::vector<std::string> sides;
    // The 0.25 s between presses outlasts the 0.2 s fire clip, so each press gives a shot. Four
    // shots take 4 of the 10 rounds, and at two rays each they give 8 hits.
    for (int k = 0; k < 4; ++k) {
        ScriptedInput::pressButton("Fire1");
        step();
        sides.push_back(anim.isPlaying("fire1") ? "right" : anim.isPlaying("fire2") ? "left" : "none");
        seconds(0.25f);
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"right", "left", "right", "left"}));
    EXPECT_EQ(g.currentammo, 6);
    EXPECT_EQ(wallHits.hits.size(), 8u) << "each pistol shot casts its rays one by one";
}

TEST_F(ShooterTest, TheCoilGunDrainsFiveRoundsASecondAndSpinsUp) {
    CoilgunShooter& g = gun<CoilgunShooter>([](CoilgunShooter& g, eng::Object&, Player&) {
        g.currentammo = 40;
        g.ammo = 40;
    });
    ScriptedInput::holdButton("Fire1");
    seconds(2.f);
    // In 2 s at five rounds a second, 10 of the 40 are used. The count is fractional, and the
    // inventory holds it rounded to the nearest whole number, halves going to the even one.
    EXPECT_NEAR(g.currentammo, 30.f, 0.15f);
    EXPECT_EQ(p_.inv->currentammo, eng::math::roundToIntHalfEven(g.currentammo));
    EXPECT_GT(g.spin(), 500.f);
    EXPECT_GT(g.motorPitch(), 0.9f);
    ScriptedInput::releaseButton("Fire1");
    seconds(1.f);
    EXPECT_LT(g.spin(), 10.f) << "winds down";
    EXPECT_NEAR(g.motorPitch(), 0.5f, 0.02f);
}

TEST_F(ShooterTest, GrenadesFollowTheOneSecondRule) {
    GenericShooter& g = gun<GenericShooter>();
    (void)g;
    struct Step {
        float wait;
        int grenades;
    };
    // Two presses in quick succession throw one; a press a second later throws the next.
    seconds(0.5f); // nothing is thrown in the level's first second
    // Time counts from the last throw, not from the last press: the press at 0.5 s is refused, and
    // the one 0.6 s later comes 1.1 s after the throw and succeeds.
    const Step steps[] = {{0.f, 9}, {0.5f, 9}, {0.6f, 8}};
    for (const Step& s : steps) {
        seconds(s.wait);
        ScriptedInput::pressButton("ThrowGrenade");
        step();
        EXPECT_EQ(p_.inv->grenade, s.grenades);
    }
    seconds(0.5f);
    EXPECT_EQ(Spawned::count("TestGrenade"), 2);
    p_.inv->grenade = 0;
    // Waiting past the one second rule leaves the empty stock as the reason why nothing is thrown.
    seconds(1.2f);
    ScriptedInput::pressButton("ThrowGrenade");
    seconds(0.5f);
    EXPECT_EQ(Spawned::count("TestGrenade"), 2) << "none left to throw";
}

TEST_F(ShooterTest, RunningBlocksActionsAndLowersTheGun) {
    GenericShooter& g = gun<GenericShooter>([](GenericShooter& g, eng::Object&, Player&) {
        g.runposition = {0.1f, -0.3f, 0.2f};
    });
    p_.pc->setEnabled(false); // hold the run flag as a running controller writes it
    p_.pc->running = true;
    step();
    ScriptedInput::holdButton("Fire1");
    seconds(1.f);
    EXPECT_EQ(g.currentammo, 20) << "no shot while running";
    const eng::Vec3 at = g.transform().localPosition();
    EXPECT_NEAR(at.y, -0.3f, 1e-3f);
    EXPECT_NEAR(at.z, 0.2f, 1e-3f);
}

TEST_F(ShooterTest, AimingNarrowsBothViewsTightensTheSpreadAndHidesTheCrosshair) {
    eng::Object& cross = scene.createObject("Crosshair");
    eng::Camera* weaponCam = nullptr;
    GenericShooter& g = gun<GenericShooter>([&](GenericShooter& g, eng::Object& w, Player& p) {
        // These replace the fixture's zero spreads, so that the aimed spread can be told from the
        // normal one.
        g.spreadAim = 0.01f;
        g.spreadNormal = 0.09f;
        weaponCam = &w.scene().createObject("WeaponCamera", p.camera).addComponent<eng::Camera>();
        g.weaponcamera = weaponCam;
        p.inv->AIM = &cross;
    });
    ScriptedInput::holdButton("Aim");
    // Three seconds let both fields of view settle to within half a degree of their aimed values,
    // 45 and 20.
    seconds(3.f);
    EXPECT_NEAR(eng::Camera::main()->fieldOfView(), 45.f, 0.5f);
    EXPECT_NEAR(weaponCam->fieldOfView(), 20.f, 0.5f);
    EXPECT_FLOAT_EQ(g.getComponentInChildren<raycastfire>()->inaccuracy, 0.01f);
    EXPECT_FLOAT_EQ(g.recoil, 0.5f);
    EXPECT_FALSE(cross.activeSelf());
    ScriptedInput::releaseButton("Aim");
    seconds(3.f);
    EXPECT_NEAR(eng::Camera::main()->fieldOfView(), 65.f, 0.5f);
    EXPECT_FLOAT_EQ(g.recoil, 3.f);
    EXPECT_TRUE(cross.activeSelf());
}

TEST_F(ShooterTest, TheInventorysMessagesReachEachGunsOwnSteps) {
    // The family answers through one shared table: a gun's own put-away and its own count type must still be
    // what the messages reach.
    akimboShooter& pistols = gun<akimboShooter>();
    ScriptedInput::holdButton("Aim");
    seconds(0.2f);
    // The view must already be heading for the aimed value, or the reset checked below would prove
    // nothing. No frame runs after the message and Aim is still held, so that reset comes from the
    // message handler itself.
    ASSERT_FLOAT_EQ(pistols.nextField, pistols.aimFOV);
    pistols.object().sendMessage(kit::kDoRetract);
    EXPECT_FLOAT_EQ(pistols.nextField, pistols.normalFOV) << "the pistols' put-away resets the views";
    EXPECT_FLOAT_EQ(pistols.weaponnextfield, pistols.weaponnormalFOV);
    EXPECT_TRUE(pistols.getComponent<eng::Animation>()->isPlaying("hide"));
    ScriptedInput::releaseButton("Aim");

    // This destroys the pistols, so the reference to them must not be used from here on.
    scene.destroyAll();
    CoilgunShooter& coil = gun<CoilgunShooter>();
    coil.object().sendMessage(kit::kPickAmmo, 7);
    // The message carries an int, while the coil gun keeps its ammunition as a float.
    EXPECT_FLOAT_EQ(coil.ammo, 7.f);
}

} // namespace
