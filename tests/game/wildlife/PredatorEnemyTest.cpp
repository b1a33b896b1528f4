#include "PredatorFixture.h"

#include <set>
#include <vector>

using eng::Vec3;
namespace math = eng::math;

// The modes latch from the distance to the player: a MoveAndShoot predator inside chaseDistance charges, any
// predator inside shootOnSightDist that isn't charging lurks, and neither is ever cleared again.
TEST_F(PredatorTest, ModesLatchFromTheDistanceToThePlayer) {
    struct Case {
        const char* name;
        bool moveAndShoot, presetLurk;
        float distance;
        bool attack, lurk;
    };
    const Case cases[] = {
        {"charger one unit outside chaseDistance roams", true, false, 21.f, false, false},
        {"charger inside chaseDistance charges", true, false, 19.f, true, false},
        {"stander inside chaseDistance doesn't charge", false, false, 19.f, false, false},
        {"stander inside shootOnSightDist lurks", false, false, 9.f, false, true},
        {"charger inside both charges, not lurks", true, false, 9.f, true, false},
        {"a preset lurker never charges", true, true, 9.f, false, true},
    };
    ground();
    Player pl = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enemy& e = predator({.position = Vec3(0, 0, c.distance),
                             .moveAndShoot = c.moveAndShoot,
                             .shootOnSight = c.presetLurk,
                             .chaseDistance = 20.f,
                             .shootOnSightDist = 10.f});
        step();
        EXPECT_EQ(e.Attack, c.attack);
        EXPECT_EQ(e.ShootOnSight, c.lurk);
        EXPECT_NEAR(e.plyDist, c.distance, 0.1f);
        // Far away again: whatever latched stays.
        pl.root->transform().setPosition(Vec3(0, 0, -300));
        step(3);
        EXPECT_EQ(e.Attack, c.attack);
        EXPECT_EQ(e.ShootOnSight, c.lurk);
        pl.root->transform().setPosition(Vec3(0));
        scene->destroy(e.object());
        step();
    }
}

// Once charging, the predator runs at 2.5 units/s towards the player, even after the player backs off past
// chaseDistance.
TEST_F(PredatorTest, ChargingPredatorRunsAtTwoAndAHalfEvenWhenThePlayerBacksOff) {
    ground();
    Player pl = player();
    Enemy& e = predator({.position = Vec3(0, 0, 19), .chaseDistance = 20.f, .shootDistance = 2.f});
    step();
    ASSERT_TRUE(e.Attack);
    pl.root->transform().setPosition(Vec3(0, 0, -40)); // backs away well past chaseDistance
    step(30);                                          // the heading has blended in
    const Vec3 before = e.transform().position();
    step(50);
    const Vec3 after = e.transform().position();
    EXPECT_TRUE(e.Attack);
    EXPECT_EQ(e.state, 0);
    EXPECT_FLOAT_EQ(e.Speed, 2.5f);
    EXPECT_NEAR(flatDistance(before, after), 2.5f, 0.1f);
    EXPECT_LT(after.z, before.z) << "towards the player";
    EXPECT_GT(weight(e.object(), "Run"), 0.9f);
}

// Within shootDistance the predator attacks, beyond shootDistance + 2 it charges, and in the 2-unit band
// between it keeps doing whatever it was doing.
TEST_F(PredatorTest, TwoUnitBandKeepsTheStateBetweenChargingAndAttacking) {
    struct Case {
        float distance;
        int before, after;
    };
    const Case cases[] = {
        {2.5f, 0, 1}, {2.5f, 1, 1}, {3.5f, 0, 0}, {3.5f, 1, 1}, {4.9f, 0, 0},
        {4.9f, 1, 1}, {5.3f, 1, 0}, {5.3f, 0, 0}, {3.0f, 0, 1},
    };
    ground();
    player();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " from state " << c.before);
        Enemy& e =
            predator({.position = Vec3(0, 0, c.distance), .chaseDistance = 20.f, .shootDistance = 3.f});
        e.state = c.before;
        step();
        ASSERT_TRUE(e.Attack);
        EXPECT_EQ(e.state, c.after);
        scene->destroy(e.object());
        step();
    }
}

// An attacking predator stands still and faces the player's first child.
TEST_F(PredatorTest, AttackingPredatorStandsAndFacesThePlayer) {
    ground();
    Player pl = player();
    Enemy& e = predator({.position = Vec3(2, 0, 1.5f), .shootDistance = 3.f});
    step(5);
    ASSERT_EQ(e.state, 1);
    const Vec3 before = e.transform().position();
    step(40);
    EXPECT_LT(flatDistance(before, e.transform().position()), 0.01f);
    const Vec3 toFeet =
        math::normalized(pl.root->transform().find("Feet")->position() - e.transform().position());
    EXPECT_GT(glm::dot(e.transform().forward(), toFeet), 0.999f);
    EXPECT_TRUE(e.once);
}

// The timer only runs in the attack routine: with shootTime 2 the first attack comes 2 s after the predator
// is in range, then every 2 s, each costing the player playerDamage.
TEST_F(PredatorTest, AttacksComeShootTimeApartFromReachingRange) {
    ground();
    Player pl = player();
    Enemy& e = predator(
        {.position = Vec3(0, 0, 2.5f), .shootDistance = 3.f, .shootTime = 2.f, .playerDamage = 0.25f});
    std::vector<long> attackFrames;
    std::vector<float> healthAfter;
    int last = 0;
    for (int f = 1; f <= 320; ++f) {
        step();
        if (e.attackCount() != last) {
            last = e.attackCount();
            attackFrames.push_back(f);
            healthAfter.push_back(pl.bar->fillAmount());
        }
    }
    ASSERT_EQ(attackFrames.size(), 3u);
    // 2 s is 100 frames of 0.02 s; summing the frame times in floats may take one frame more.
    for (size_t i = 0; i < 3; ++i) {
        const long gap = attackFrames[i] - (i ? attackFrames[i - 1] : 0);
        EXPECT_GE(gap, 100) << "attack " << i;
        EXPECT_LE(gap, 101) << "attack " << i;
        EXPECT_NEAR(healthAfter[i], 1.f - 0.25f * float(i + 1), 1e-4f);
    }
    EXPECT_TRUE(eng::Log::contains("Player hit"));
}

// While a charging predator is out of range the timer stands still; the aim clip comes with the routine.
TEST_F(PredatorTest, TimerStandsStillWhileCharging) {
    ground();
    player();
    Enemy& e = predator({.position = Vec3(0, 0, 15), .shootDistance = 3.f, .shootTime = 2.f});
    step(50);
    EXPECT_TRUE(e.Attack);
    EXPECT_EQ(e.state, 0);
    EXPECT_FLOAT_EQ(e.timer, 2.f);
    EXPECT_FALSE(e.once);
    EXPECT_FALSE(playing(e.object(), "aimPose"));
    step(300); // arrives and starts attacking
    EXPECT_EQ(e.state, 1);
    EXPECT_LT(e.timer, 2.f);
    EXPECT_TRUE(e.once);
}

// The flash shows on the frames of attacks and on no others.
TEST_F(PredatorTest, FlashShowsOnAttackFramesOnly) {
    ground();
    player();
    Enemy& e = predator({.position = Vec3(0, 0, 2.5f), .shootDistance = 3.f, .shootTime = 0.5f});
    int last = 0, flashes = 0;
    for (int f = 0; f < 200; ++f) {
        step();
        const bool attacked = e.attackCount() != last;
        last = e.attackCount();
        EXPECT_EQ(e.muzzleFlash->enabled(), attacked) << "frame " << f;
        flashes += attacked;
    }
    EXPECT_GE(flashes, 7);
    // A charge right after an attack doesn't leave the flash on.
    e.state = 0;
    e.shootDistance = 0.f;
    step();
    EXPECT_FALSE(e.muzzleFlash->enabled());
}

// A predator that never stands in reach of the player (out of the ray's range) aims and times attacks but
// does no harm.
TEST_F(PredatorTest, AttackOutOfRayRangeDoesNoHarm) {
    ground();
    Player pl = player();
    Enemy& e = predator(
        {.position = Vec3(0, 0, 2.5f), .shootDistance = 3.f, .bulletRange = 0.5f, .shootTime = 0.5f});
    step(100);
    EXPECT_GE(e.attackCount(), 3);
    EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 1.f);
}

// A predator without MoveAndShoot or a fixed destination stands from its first re-plan until the player comes
// within shootOnSightDist, and then never moves again.
TEST_F(PredatorTest, StanderIdlesUntilThePlayerComesAndThenNeverMoves) {
    ground();
    Player pl = player(Vec3(0, 0, -40));
    Enemy& e = predator({.position = Vec3(0, 0, 20),
                         .moveAndShoot = false,
                         .shootOnSightDist = 12.f,
                         .bulletRange = 14.f,
                         .shootTime = 1.f});
    step();
    EXPECT_EQ(e.state, 1);
    EXPECT_GE(e.timethink, 100);
    const Vec3 start = e.transform().position();
    step(120);
    EXPECT_LT(flatDistance(start, e.transform().position()), 0.01f);
    EXPECT_FALSE(e.ShootOnSight);

    pl.root->transform().setPosition(Vec3(0, 0, 10)); // 10 units away now
    step();
    EXPECT_TRUE(e.ShootOnSight);
    EXPECT_FALSE(e.Attack);
    const Vec3 lurking = e.transform().position();
    step(200);
    EXPECT_LT(pl.bar->fillAmount(), 1.f) << "it attacks from where it stands";
    pl.root->transform().setPosition(Vec3(30, 0, -30)); // away again
    step(200);
    EXPECT_TRUE(e.ShootOnSight);
    EXPECT_LT(math::magnitude(lurking - e.transform().position()), 0.01f);
}

// A lurking predator whose ray is blocked by a rock neither aims nor attacks, and its timer doesn't run; once
// the rock is gone it attacks shootTime later.
TEST_F(PredatorTest, LurkerBehindARockNeitherAimsNorAttacks) {
    ground();
    Player pl = player();
    eng::Object& rock = box("Rock", Vec3(0, 1, 4), Vec3(3, 2, 1));
    Enemy& e = predator({.position = Vec3(0, 0, 8),
                         .moveAndShoot = false,
                         .shootOnSightDist = 10.f,
                         .bulletRange = 12.f,
                         .shootTime = 1.f,
                         .playerDamage = 0.2f});
    step(150);
    EXPECT_TRUE(e.ShootOnSight);
    EXPECT_FALSE(e.RayReachesPlayer());
    EXPECT_FALSE(e.once1);
    EXPECT_FLOAT_EQ(e.timer, 1.f);
    EXPECT_EQ(e.attackCount(), 0);
    EXPECT_FALSE(playing(e.object(), "aimPose"));
    EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 1.f);

    rock.setActive(false);
    step();
    EXPECT_TRUE(e.RayReachesPlayer());
    EXPECT_TRUE(e.once1);
    EXPECT_TRUE(playing(e.object(), "aimPose"));
    step(47); // 0.96 s of the 1 s
    EXPECT_EQ(e.attackCount(), 0);
    step(4);
    EXPECT_EQ(e.attackCount(), 1);
    EXPECT_NEAR(pl.bar->fillAmount(), 0.8f, 1e-4f);
}

// The attack ray ignores the predator's own colliders and every trigger, but another body is in its way; it
// also counts the view camera's tag.
TEST_F(PredatorTest, AttackRayIgnoresItsOwnBodyAndTriggersButNotOthers) {
    ground();
    Player pl = player();
    Enemy& e = predator(
        {.position = Vec3(0, 0, 5), .moveAndShoot = false, .shootOnSightDist = 10.f, .bulletRange = 8.f});
    step();
    ASSERT_TRUE(e.ShootOnSight);
    EXPECT_TRUE(e.RayReachesPlayer()) << "its own zone and startle sphere are skipped";

    eng::Object& zone = scene->createObject("OtherStartle");
    zone.transform().setPosition(Vec3(0, 1, 2.5f));
    auto& trig = zone.addComponent<eng::SphereCollider>();
    trig.setTrigger(true);
    trig.setRadius(1.f);
    step();
    EXPECT_TRUE(e.RayReachesPlayer()) << "a trigger is not in the way";

    pl.root->setTag("Untagged");
    eng::Object& cam = scene->createObject("MainCamera", pl.root);
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition(Vec3(0, 1, 0.3f));
    cam.addComponent<eng::BoxCollider>().setSize(Vec3(1.5f, 2.f, 0.2f));
    step();
    EXPECT_TRUE(e.RayReachesPlayer()) << "the view camera counts as the player";

    eng::Object& other = box("Buffalo", Vec3(0, 1, 2.5f), Vec3(1.5f, 2, 0.5f));
    (void)other;
    step();
    EXPECT_FALSE(e.RayReachesPlayer());
}

// With no player in the scene the predator stays idle; it finds a player that appears later.
TEST_F(PredatorTest, WithoutAPlayerThePredatorWaitsAndFindsOneLater) {
    ground();
    Enemy& e = predator({.position = Vec3(0, 0, 5), .chaseDistance = 20.f});
    step(60);
    EXPECT_FALSE(e.Attack);
    EXPECT_FALSE(e.playerTarget);
    EXPECT_EQ(eng::Log::count("no object tagged \"Player\""), 1);
    EXPECT_LT(flatDistance(e.transform().position(), Vec3(0, 0, 5)), 0.01f);

    player();
    step(30); // it looks again twice a second
    EXPECT_TRUE(e.playerTarget);
    EXPECT_EQ(e.lookobj.get(), &e.playerTarget->transform().find("Feet")->object());
    EXPECT_TRUE(e.Attack);
}

// An attack on a player without SelfDamage is a scene error: logged once, nothing else happens.
TEST_F(PredatorTest, AttackOnAPlayerWithoutHealthIsLoggedOnce) {
    ground();
    player(Vec3(0), false);
    Enemy& e = predator({.position = Vec3(0, 0, 2.5f), .shootDistance = 3.f, .shootTime = 0.2f});
    step(100);
    EXPECT_GE(e.attackCount(), 5);
    EXPECT_EQ(eng::Log::count("has no SelfDamage"), 1);
}

// Missing attack point and flash, clips and non-finite tuning are logged and survived.
TEST_F(PredatorTest, BrokenPredatorIsLoggedAndSurvives) {
    ground();
    Player pl = player();
    Enemy& e = predator({.position = Vec3(0, 0, 2.5f), .shootDistance = 3.f, .shootTime = 0.2f});
    e.muzzlePoint = nullptr;
    e.muzzleFlash = nullptr;
    e.aimPose = "NoSuchClip";
    e.Slip = std::nanf("");
    step(60);
    EXPECT_TRUE(eng::Log::contains("has no attack point"));
    EXPECT_TRUE(eng::Log::contains("no clip named 'NoSuchClip'"));
    EXPECT_TRUE(eng::Log::contains("Slip is not a finite number"));
    EXPECT_TRUE(math::isFinite(e.transform().position()));
    EXPECT_GE(e.attackCount(), 2);
    (void)pl;
}

// Roaming re-plans pick integer targets in -500..499, think times of 100..499 frames, and (with MoveAndShoot)
// moving or standing with equal chance; without it the predator always stands.
TEST_F(PredatorTest, RoamingReplansDrawTheirRanges) {
    ground();
    player(Vec3(0, 0, -2000));
    std::vector<Enemy*> chargers, standers;
    for (int i = 0; i < 40; ++i) {
        chargers.push_back(&predator({.position = Vec3(float(i) * 3.f, 0, 0), .moveAndShoot = true}));
        standers.push_back(&predator({.position = Vec3(float(i) * 3.f, 0, 20), .moveAndShoot = false}));
    }
    step();
    int moving = 0;
    std::set<int> xs;
    for (Enemy* e : chargers) {
        EXPECT_GE(e->targetPosition.x, -500.f);
        EXPECT_LE(e->targetPosition.x, 499.f);
        EXPECT_GE(e->targetPosition.z, -500.f);
        EXPECT_LE(e->targetPosition.z, 499.f);
        EXPECT_EQ(e->targetPosition.x, std::floor(e->targetPosition.x));
        EXPECT_GE(e->timethink, 100);
        EXPECT_LE(e->timethink, 499);
        moving += e->state == 0;
        xs.insert(int(e->targetPosition.x));
    }
    EXPECT_GT(moving, 8);
    EXPECT_LT(moving, 32);
    EXPECT_GT(xs.size(), 30u);
    for (Enemy* e : standers)
        EXPECT_EQ(e->state, 1);
}

// A roaming mover walks at Speed towards its target; think time counts frames.
TEST_F(PredatorTest, RoamerWalksAtItsSpeedAndCountsDownItsThinkTime) {
    ground();
    player(Vec3(0, 0, -2000));
    Enemy& e = predator({.position = Vec3(0), .timethink = 200});
    e.state = 0;
    e.targetPosition = Vec3(100, 0, 0);
    step(60);
    EXPECT_EQ(e.timethink, 140);
    const Vec3 before = e.transform().position();
    step(50);
    EXPECT_NEAR(before.x + 3.f, e.transform().position().x, 0.1f) << "Speed 3 for 1 s";
    EXPECT_GT(e.transform().forward().x, 0.95f);
    EXPECT_GT(weight(e.object(), "Walk"), 0.9f);
}

// A fixed destination is taken at start: the predator heads there and never re-plans.
TEST_F(PredatorTest, FixedDestinationIsFollowedWithoutReplans) {
    ground();
    player(Vec3(0, 0, -2000));
    eng::Object& goal = scene->createObject("Goal");
    goal.transform().setPosition(Vec3(-30, 0, 10));
    Enemy& e = predator({.position = Vec3(0), .moveAndShoot = false, .timethink = 0});
    e.sTargetPosition = &goal;
    e.state = 1;
    step();
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.timethink, 0);
    step(200);
    EXPECT_EQ(e.timethink, 0) << "no re-plans";
    EXPECT_FLOAT_EQ(e.targetPosition.x, -30.f);
    EXPECT_LT(e.transform().position().x, -8.f);
    EXPECT_GT(e.transform().position().z, 2.f);
}

// Unsupported, a roaming or charging predator falls with gravity (90 × GravityMult); a lurker hangs where it
// is.
TEST_F(PredatorTest, GravityPullsMoversButNotLurkers) {
    player(Vec3(0, 0, -2000)); // no ground
    Enemy& mover = predator({.position = Vec3(0, 50, 0), .moveAndShoot = true});
    mover.GravityMult = 0.5f;
    Enemy& lurker = predator({.position = Vec3(10, 50, 0), .shootOnSight = true});
    step(10);
    EXPECT_NEAR(mover.fallvelocity, -45.f * 0.2f, 1e-3f);
    EXPECT_LT(mover.transform().position().y, 49.f);
    EXPECT_FLOAT_EQ(lurker.fallvelocity, 0.f);
    EXPECT_FLOAT_EQ(lurker.transform().position().y, 50.f);
}

// The bot's hook: the nearest predator that has turned on the player, charging or lurking.
TEST_F(PredatorTest, NearestThreatIsTheClosestPredatorThatTurned) {
    ground();
    player();
    Enemy& far = predator({.position = Vec3(0, 0, 18), .chaseDistance = 20.f});
    Enemy& near = predator({.position = Vec3(0, 0, 9), .moveAndShoot = false, .shootOnSightDist = 10.f});
    Enemy& roamer = predator({.position = Vec3(0, 0, 5), .moveAndShoot = false, .shootOnSightDist = 0.f});
    EXPECT_EQ(Enemy::nearestThreat(Vec3(0)), nullptr);
    step();
    EXPECT_EQ(Enemy::nearestThreat(Vec3(0)), &near);
    EXPECT_EQ(Enemy::nearestThreat(Vec3(0, 0, 30)), &far);
    near.object().setActive(false); // a dead predator is switched off
    EXPECT_EQ(Enemy::nearestThreat(Vec3(0)), &far);
    EXPECT_NE(Enemy::nearestThreat(Vec3(0)), &roamer);
}

// EnemyOrg chases for good and stands close by, but never harms the player.
TEST_F(PredatorTest, EnemyOrgChasesAndStandsCloseButNeverHarms) {
    ground();
    Player pl = player();
    EnemyOrg& wolf = chaser(Vec3(0, 0, 14), 15.f, 3.f);
    step();
    EXPECT_TRUE(wolf.Attack);
    EXPECT_EQ(wolf.state, 2);
    EXPECT_FLOAT_EQ(wolf.Speed, 2.5f);
    step(30);
    const Vec3 before = wolf.transform().position();
    step(50);
    EXPECT_NEAR(flatDistance(before, wolf.transform().position()), 2.5f, 0.1f);
    step(400);
    EXPECT_EQ(wolf.state, 3);
    EXPECT_LE(wolf.plyDist, 3.05f);
    EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(pl.health->hitalpha, 0.f);
    pl.root->transform().setPosition(Vec3(0, 0, -300));
    step();
    EXPECT_TRUE(wolf.Attack) << "latched";
    EXPECT_EQ(wolf.state, 2);
}

// Roaming EnemyOrg: targets in -200..199, think times 100..499, and speed 2 whatever Speed said.
TEST_F(PredatorTest, EnemyOrgRoamsAtTwo) {
    ground();
    player(Vec3(0, 0, -2000));
    std::vector<EnemyOrg*> pack;
    for (int i = 0; i < 30; ++i)
        pack.push_back(&chaser(Vec3(float(i) * 6.f, 0, 0), 15.f, 3.f));
    step();
    int moving = 0;
    for (EnemyOrg* w : pack) {
        EXPECT_FALSE(w->Attack);
        EXPECT_FLOAT_EQ(w->Speed, 2.f);
        EXPECT_GE(w->targetPosition.x, -200.f);
        EXPECT_LE(w->targetPosition.x, 199.f);
        EXPECT_GE(w->timethink, 100);
        EXPECT_LE(w->timethink, 499);
        EXPECT_TRUE(w->state == 0 || w->state == 1);
        moving += w->state == 0;
    }
    EXPECT_GT(moving, 5);
    EXPECT_LT(moving, 25);
    EnemyOrg* walker = nullptr;
    for (EnemyOrg* w : pack)
        if (w->state == 0) walker = w;
    ASSERT_TRUE(walker);
    step(40);
    const Vec3 before = walker->transform().position();
    step(50);
    EXPECT_NEAR(flatDistance(before, walker->transform().position()), 2.f, 0.15f);
}
