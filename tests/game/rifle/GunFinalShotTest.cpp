#include "RifleFixture.h"

#include "engine/core/Time.h"

using eng::ScriptedInput;
using eng::Time;

namespace {

/// Reads the tutorial's flag where the tutorial would: in the frame update, after the frame's physics steps.
class FlagReader : public eng::Behaviour {
  public:
    std::vector<bool> seen;
    void onFrame() override { seen.push_back(TutorialHandler::deerInfront); }
};

class GunFinalShotTest : public RifleFixture {
  protected:
    /// A rig looking at an animal 10 m ahead, with `deers` animals left and the probe settled on it.
    Rig aimAtAnimal(int deers) {
        Rig r = buildRig();
        animal = &buildAnimal(10.f);
        GameManager::deers = deers;
        settle();
        return r;
    }
    eng::Object* animal = nullptr;
};

struct ShotCase {
    const char* name;
    int deers;
    enum Target { Animal, Rock, AnimalGone } target;
    bool shootGun;
    size_t ordinary, slow;
    bool soundAtOnce;
};

class FinalShotConditions : public GunFinalShotTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(FinalShotConditions, TheShotIsOrdinarySlowMotionOrNothing) {
    const ShotCase& c = GetParam();
    Rig r = buildRig({.input = false});
    if (c.target == ShotCase::Rock)
        buildBox({0, 0, 10});
    else
        animal = &buildAnimal(10.f);
    GameManager::deers = c.deers;
    settle();
    if (c.target == ShotCase::AnimalGone) {
        // The probe last saw the animal, then nothing: cambool stays set, the animal is forgotten.
        animal->transform().root().setPosition({80, 0, 10});
        step(3);
        ASSERT_TRUE(r.gun->cambool);
        ASSERT_FALSE(Gun::Animal);
    }
    r.gun->ShootGun = c.shootGun;

    r.holder->Shoot();
    EXPECT_EQ(Spawned::bullets.size(), c.ordinary);
    EXPECT_EQ(Spawned::slowBullets.size(), c.slow);
    EXPECT_EQ(Spawned::flashes.size(), 1u); // the flash goes with every shot
    EXPECT_EQ(r.audio->oneShotCount(), c.soundAtOnce ? 1 : 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), c.slow ? 0.f : 1.f);
    EXPECT_EQ(Gun::isSlowMoTrue, c.slow > 0);
    EXPECT_EQ(r.gun->AmmoIn, 0); // a round is used whatever flew
}

INSTANTIATE_TEST_SUITE_P(
    OneOrMoreLeft, FinalShotConditions,
    ::testing::Values(ShotCase{"TwoLeftOnAnAnimal", 2, ShotCase::Animal, false, 1, 0, true},
                      ShotCase{"LastAnimalInTheSights", 1, ShotCase::Animal, false, 0, 1, false},
                      ShotCase{"LastAnimalWithShootGun", 1, ShotCase::Animal, true, 1, 0, true},
                      ShotCase{"LastAnimalOnARock", 1, ShotCase::Rock, false, 1, 0, true},
                      ShotCase{"LastAnimalForgottenNoBullet", 1, ShotCase::AnimalGone, false, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunFinalShotTest, TheFinalShotFreezesTimeStopsTheAnimalAndHidesTheHud) {
    Rig r = aimAtAnimal(1);
    r.gun->Zooming = true;
    auto* mover = animal->transform().root().object().getComponent<DeerMovement>();
    ASSERT_TRUE(mover->enabled());
    EXPECT_EQ(Gun::Animal.get(), animal); // the hit collider's object

    r.holder->Shoot();
    ASSERT_EQ(Spawned::slowBullets.size(), 1u);
    eng::Object* slow = Spawned::slowBullets[0].get();
    EXPECT_LT(eng::math::magnitude(slow->transform().position() - r.camera->transform().position()), 1e-4f);
    EXPECT_LT(eng::math::angle(slow->transform().rotation(), r.camera->transform().rotation()), 0.01f);
    EXPECT_FALSE(mover->enabled());
    EXPECT_FLOAT_EQ(r.hud->alpha(), 0.f);
    EXPECT_FALSE(r.gun->Zooming);
    EXPECT_FALSE(r.gun->cambool);
    EXPECT_FALSE(r.gun->isSlowMo);
    EXPECT_TRUE(r.gun->finishSlowMo);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);

    step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.02f, 1e-7f);
    EXPECT_FLOAT_EQ(r.audio->pitch(), 0.5f); // the pitch floor
}

TEST_F(GunFinalShotTest, TheSlowMotionBulletStartsAtTheSpawnPointWhenThereIsOne) {
    Rig r = aimAtAnimal(1);
    eng::Object& point = scene.createObject("BulletSpawn");
    point.transform().setPosition({0.3f, -0.2f, 0.5f});
    r.gun->BulletSpawnPoint = &point;
    r.holder->Shoot();
    ASSERT_EQ(Spawned::slowBullets.size(), 1u);
    EXPECT_LT(
        eng::math::magnitude(Spawned::slowBullets[0]->transform().position() - point.transform().position()),
        1e-4f);
}

TEST_F(GunFinalShotTest, TheLastShotsSoundWaitsHalfASecondOfRealTime) {
    Rig r = aimAtAnimal(1);
    r.holder->Shoot();
    EXPECT_EQ(r.audio->oneShotCount(), 0);
    step(int(0.5f / kDt) - 2); // game time crawls at 0.02 meanwhile
    EXPECT_EQ(r.audio->oneShotCount(), 0);
    step(3);
    EXPECT_EQ(r.audio->oneShotCount(), 1);
}

TEST_F(GunFinalShotTest, NoOrdinaryBulletsUntilStopSlowMotionRunsInGameTime) {
    Rig r = aimAtAnimal(1);
    r.gun->SemiAuto = true;
    r.gun->FireRate = -1.f; // so only the slow-motion rules can hold the rifle back
    r.holder->Shoot();
    ASSERT_EQ(Spawned::slowBullets.size(), 1u);
    // 0.25 s of game time at 0.02 is 12.5 s of real time.
    const int stopFrame = int(0.25f / (0.02f * kDt));
    for (int i = 0; i < stopFrame - 40; i += 20) {
        step(20);
        r.holder->Shoot();
    }
    EXPECT_TRUE(Gun::isSlowMoTrue);
    EXPECT_TRUE(r.gun->finishSlowMo);
    EXPECT_TRUE(Spawned::bullets.empty());
    EXPECT_EQ(Spawned::slowBullets.size(), 1u);
    EXPECT_NEAR(Time::timeScale(), 0.02f, 1e-6f);
    step(80);
    EXPECT_FALSE(Gun::isSlowMoTrue);
    EXPECT_FALSE(r.gun->finishSlowMo);
}

TEST_F(GunFinalShotTest, TheBulletCameraTakesOverTheTimeScale) {
    Rig r = aimAtAnimal(1);
    r.holder->Shoot();
    step();
    Gun::EndSlowMobullet = true;
    Time::setTimeScale(0.4f);
    step(3);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.4f);
    // Once handed back, a time scale above 1 ends the rifle's slow motion.
    Gun::EndSlowMobullet = false;
    Time::setTimeScale(2.f);
    step();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(Gun::isSlowMoTrue);
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f, 1e-7f);
}

TEST_F(GunFinalShotTest, AFinalShotAfterOneThatMissedStillHoldsTheSlowMotion) {
    // An earlier cinematic ended at its stop without an impact, so the camera's take-over flag stayed set.
    Gun::EndSlowMobullet = true;
    Rig r = aimAtAnimal(1);
    r.holder->Shoot();
    step();
    EXPECT_FALSE(Gun::EndSlowMobullet);
    EXPECT_NEAR(Time::timeScale(), 0.02f, 1e-6f); // not frozen at 0
    // 0.25 s of game time at 0.02: about 12.5 s of frames, then stopSlowMotion ends it.
    int frames = 0;
    while (Gun::isSlowMoTrue && frames < 2000) {
        step();
        ++frames;
    }
    EXPECT_FALSE(Gun::isSlowMoTrue);
}

// ---- The crosshair probe ----

TEST_F(GunFinalShotTest, TheProbeKeepsDeerInfrontSetWhileAnAnimalIsInTheSights) {
    Rig r = aimAtAnimal(3);
    EXPECT_TRUE(r.gun->cambool);
    EXPECT_TRUE(TutorialHandler::deerInfront);
    auto& reader = scene.createObject("Tutorial").addComponent<FlagReader>();
    step(int(3.f / kDt));
    // Each step's HeatShotOff clears it a second later, until the next physics step sets it again: a frame
    // without a step may see it clear, never two running.
    int clearRun = 0, longestClear = 0, clear = 0;
    for (bool on : reader.seen) {
        clearRun = on ? 0 : clearRun + 1;
        clear += on ? 0 : 1;
        longestClear = std::max(longestClear, clearRun);
    }
    EXPECT_LE(longestClear, 1);
    EXPECT_LT(clear, int(reader.seen.size()) / 4);
    EXPECT_EQ(Gun::Animal.get(), animal);
}

TEST_F(GunFinalShotTest, OntoSomethingElseClearsAtOnceOntoSkyWaitsForHeatShotOff) {
    Rig r = aimAtAnimal(3);
    buildBox({10, 0, 0});
    aimCamera(r, 90.f); // onto the rock
    step(2);
    EXPECT_FALSE(TutorialHandler::deerInfront);
    EXPECT_FALSE(r.gun->cambool);
    EXPECT_FALSE(Gun::Animal);

    aimCamera(r, 0.f); // back on the animal
    step(2);
    ASSERT_TRUE(TutorialHandler::deerInfront);
    aimCamera(r, 180.f); // empty sky
    step(int(0.5f / kDt));
    EXPECT_TRUE(TutorialHandler::deerInfront);
    EXPECT_TRUE(r.gun->cambool);
    EXPECT_FALSE(Gun::Animal);
    step(int(0.6f / kDt));
    EXPECT_FALSE(TutorialHandler::deerInfront);
    EXPECT_TRUE(r.gun->cambool);
}

TEST_F(GunFinalShotTest, TheProbeSeesOnlyItsLayersAndReachesHundredMetres) {
    Rig r = buildRig();
    eng::Object& far = buildAnimal(120.f, "FarDeer");
    eng::Object& hidden = buildAnimal(10.f, "HiddenDeer");
    hidden.setLayer(9);
    r.gun->Ignore = eng::Physics::allLayersExcept({9});
    settle();
    EXPECT_FALSE(r.gun->cambool); // the near one is on an ignored layer, the far one out of reach
    EXPECT_FALSE(Gun::Animal);
    r.gun->Ignore = eng::Physics::kAllLayers;
    step(2);
    EXPECT_EQ(Gun::Animal.get(), &hidden);
    (void)far;
}

TEST_F(GunFinalShotTest, DuringTheFinalShotTheAnimalIsKeptWhenTheProbeLosesIt) {
    Rig r = aimAtAnimal(1);
    r.holder->Shoot();
    aimCamera(r, 180.f);
    step(3);
    EXPECT_EQ(Gun::Animal.get(), animal);
}

} // namespace
