#include "MovementFixture.h"

#include "game/rifle/Gun.h"
#include "game/wildlife/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <set>

using eng::Vec3;
namespace math = eng::math;

// A walker with timethink 0 re-plans on its first frame: a waypoint of the group, 100..499 frames, and
// moving or idle with equal chance. Sixty walkers side by side show the whole range.
TEST_F(MovementTest, WalkerWithNoThinkTimeReplansOnItsFirstFrame) {
    ground();
    WaypointGroup& group = waypoints({{-40, 0, 60}, {-20, 0, 60}, {0, 0, 60}, {20, 0, 60}, {40, 0, 60}});
    std::vector<DeerMovement*> herd;
    for (int i = 0; i < 60; ++i)
        herd.push_back(&animal({.position = Vec3(float(i) * 3.f - 90.f, 0, 0)}));
    step();

    std::set<eng::Transform*> points;
    for (auto& p : group.wayPoints)
        points.insert(&p->transform());
    std::set<eng::Transform*> picked;
    int idle = 0, minThink = 1000, maxThink = 0;
    for (DeerMovement* dm : herd) {
        EXPECT_GE(dm->timethink, 100);
        EXPECT_LE(dm->timethink, 499);
        EXPECT_TRUE(dm->state == 0 || dm->state == 1);
        ASSERT_TRUE(points.count(dm->currWayPoint.get())) << dm->object().name();
        picked.insert(dm->currWayPoint.get());
        idle += dm->state;
        minThink = std::min(minThink, dm->timethink);
        maxThink = std::max(maxThink, dm->timethink);
    }
    EXPECT_EQ(picked.size(), points.size()) << "every waypoint can be drawn";
    EXPECT_GT(idle, 10);
    EXPECT_LT(idle, 50);
    EXPECT_LT(minThink, 180);
    EXPECT_GT(maxThink, 420);
}

// timethink counts frames: a value of T runs down to 0 over T frames, and the re-plan comes on the next one.
TEST_F(MovementTest, ThinkTimeCountsFramesBeforeTheReplan) {
    ground();
    waypoints({{0, 0, 80}});
    for (int initial : {1, 2, 7, 30}) {
        SCOPED_TRACE(initial);
        DeerMovement& dm =
            animal({.position = Vec3(float(initial) * 4.f, 0, 0), .timethink = initial, .state = 1});
        step(initial);
        EXPECT_EQ(dm.timethink, 0);
        EXPECT_EQ(dm.state, 1) << "no re-plan yet";
        step();
        EXPECT_GE(dm.timethink, 100);
        scene->destroy(dm.object());
        step();
    }
}

// Arriving within minDist asks for a re-plan on the next frame, which may pick the same waypoint again.
TEST_F(MovementTest, ArrivalReplansOnTheNextFrame) {
    ground();
    WaypointGroup& group = waypoints({{0, 0, 0.5f}});
    DeerMovement& dm = animal({.timethink = 50, .state = 1, .minDist = 1.f});
    step();
    EXPECT_EQ(dm.timethink, 0) << "within minDist of its target";
    step();
    EXPECT_GE(dm.timethink, 100);
    EXPECT_EQ(dm.currWayPoint, &group.wayPoints[0]->transform());

    // Just outside the radius nothing is asked for.
    scene->destroy(dm.object());
    step();
    DeerMovement& far = animal({.position = Vec3(0, 0, -0.6f), .timethink = 50, .state = 1, .minDist = 1.f});
    step();
    EXPECT_EQ(far.timethink, 49);
}

// A runner heads for its start waypoint on frame 1, drops it with a forced re-plan on frame 2, and from then
// on every re-plan keeps it moving.
TEST_F(MovementTest, RunnerReplansOnItsSecondFrameAndNeverIdles) {
    ground();
    waypoints({{-30, 0, 40}, {30, 0, 40}, {0, 0, -40}});
    DeerMovement& dm = animal({.running = true, .timethink = 300});
    step();
    ASSERT_NE(dm.currWayPoint, nullptr);
    EXPECT_TRUE(dm.once);
    EXPECT_EQ(dm.timethink, 0) << "forced re-plan requested on the first frame";
    EXPECT_GT(flatDistance(dm.transform().position(), Vec3(0)), 0.f) << "moved towards its start target";
    step();
    EXPECT_GE(dm.timethink, 100);
    for (int i = 0; i < 40; ++i) {
        dm.timethink = 0;
        step();
        EXPECT_EQ(dm.state, 0);
    }
    step(20);
    EXPECT_GT(weight(dm, "Run"), 0.9f);
    EXPECT_EQ(weight(dm, "Idle"), 0.f);
}

// Obstacles tagged "Enivorment" put a walker idle; a runner is only blocked; other tags change nothing.
TEST_F(MovementTest, EnvironmentObstacleStopsWalkersOnly) {
    struct Case {
        bool running;
        const char* tag;
        int state;
    };
    const Case cases[] = {{false, "Enivorment", 1}, {true, "Enivorment", 0}, {false, "Untagged", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.running ? " runner" : " walker"));
        engine.resetScene();
        scene = &engine.scene();
        ground();
        waypoints({{0, 0, 30}});
        box("Rock", Vec3(0, 1, 4), Vec3(6, 2, 1)).setTag(c.tag);
        DeerMovement& dm =
            animal({.running = c.running, .timethink = 5000, .moveSpeed = 5.f, .runSpeed = 5.f});
        step(3); // past a runner's forced re-plan, then hold the plan
        dm.timethink = 5000;
        dm.state = 0;
        step(60);
        EXPECT_EQ(dm.state, c.state);
        EXPECT_LT(dm.transform().position().z, 3.6f) << "the controller blocks everyone";
    }
}

// A bullet's startle turns an idle walker into a runner: flag set, forced re-plan next frame, new target and
// running the frame after, and it keeps running.
TEST_F(MovementTest, StartledIdleWalkerRunsTwoFramesLater) {
    ground();
    waypoints({{-20, 0, 30}, {20, 0, 30}});
    DeerMovement& dm = animal({.timethink = 400, .state = 1});
    step(5);
    const Vec3 before = dm.transform().position();
    ASSERT_EQ(dm.state, 1);
    EXPECT_LT(flatDistance(before, Vec3(0)), 1e-3f) << "an idle walker stands still";

    dm.running = true; // what the bullet writes
    step();
    EXPECT_TRUE(dm.once);
    EXPECT_EQ(dm.timethink, 0);
    EXPECT_EQ(dm.state, 1) << "the re-plan is still a frame away";
    step();
    EXPECT_EQ(dm.state, 0);
    EXPECT_GE(dm.timethink, 100);
    EXPECT_EQ(dm.characterController->slopeLimit(), DeerMovement::kRunSlopeLimit);
    step(50);
    EXPECT_EQ(dm.state, 0);
    EXPECT_TRUE(dm.running) << "never cleared";
    EXPECT_GT(flatDistance(dm.transform().position(), before), 4.f) << "running at runSpeed";
}

// An idle walker away from its target stays put until its think time runs out.
TEST_F(MovementTest, IdleWalkerWaitsForItsThinkTime) {
    ground();
    waypoints({{0, 0, 50}});
    DeerMovement& dm = animal({.timethink = 120, .state = 1});
    step(100);
    EXPECT_EQ(dm.state, 1);
    EXPECT_EQ(dm.timethink, 20);
    EXPECT_LT(flatDistance(dm.transform().position(), Vec3(0)), 1e-3f);
    EXPECT_GT(weight(dm, "Idle"), 0.9f);
    EXPECT_EQ(dm.characterController->slopeLimit(), DeerMovement::kWalkSlopeLimit);
}

// Once the slow-motion shot has been seen, walkers stop for good but keep turning; runners keep running.
TEST_F(MovementTest, SlowMotionFreezesWalkersForGood) {
    ground();
    waypoints({{40, 0, 0}});
    DeerMovement& walker = animal({.position = Vec3(0, 0, 0), .timethink = 5000});
    DeerMovement& runner =
        animal({.position = Vec3(0, 0, 10), .running = true, .timethink = 5000}, "Zebra(Clone)");
    step(3);
    walker.timethink = runner.timethink = 5000;
    walker.state = runner.state = 0;
    walker.transform().setRotation(math::euler(0, -90, 0)); // facing away from the waypoint

    Gun::isSlowMoTrue = true;
    step();
    EXPECT_TRUE(eng::Log::contains("isdlowmoworking"));
    EXPECT_EQ(walker.moveSpeed, 0.f);
    Gun::isSlowMoTrue = false;

    const Vec3 w0 = walker.transform().position(), r0 = runner.transform().position();
    const float yaw0 = yaw(walker.transform());
    step(50);
    EXPECT_EQ(walker.moveSpeed, 0.f) << "never restored";
    EXPECT_LT(flatDistance(walker.transform().position(), w0), 1e-3f);
    EXPECT_GT(std::abs(math::deltaAngle(yaw0, yaw(walker.transform()))), 60.f) << "still turns to its target";
    EXPECT_GT(weight(walker, "aimPose"), 0.9f) << "still plays its walk clip";
    EXPECT_NEAR(flatDistance(runner.transform().position(), r0), 8.f, 1.f) << "a second at runSpeed";
}

// The camera rig is detached at start, stands at the animal every frame and turns at its own rate, active or
// not; the animal's own turns don't turn it.
TEST_F(MovementTest, CameraRigFollowsPositionAndTurnsOnItsOwn) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active);
        engine.resetScene();
        scene = &engine.scene();
        ground();
        waypoints({{30, 0, 10}});
        DeerMovement& dm = animal({.timethink = 5000});
        eng::Object& rig = scene->createObject("CameraHolder", &dm.object());
        rig.transform().setLocalPosition(Vec3(0, 2, -4));
        rig.setActive(active);
        dm.CameraHolderPersonal = &rig;
        step();
        EXPECT_EQ(rig.transform().parent(), nullptr);
        step(48);
        const Vec3 before = dm.transform().position();
        step(); // one second in all; the rig is placed before the animal moves in that frame
        EXPECT_LT(math::magnitude(rig.transform().position() - before), 1e-4f);
        EXPECT_GT(math::magnitude(dm.transform().position() - before), 0.01f);
        EXPECT_NEAR(yaw(rig.transform()), 5.f, 0.05f);
        EXPECT_GT(std::abs(yaw(dm.transform())), 30.f) << "the animal turned towards its target";
        EXPECT_EQ(rig.activeSelf(), active);
    }
}

// Falling: 90 x GravityMult units/s², whatever the speed or state, and the gathered speed is kept on landing.
TEST_F(MovementTest, FallsWithItsGravityAndKeepsTheSpeedOnLanding) {
    struct Case {
        float gravityMult;
        int state;
        float moveSpeed;
    };
    const Case cases[] = {{1.f, 0, 2.f}, {0.5f, 0, 2.f}, {2.f, 0, 2.f}, {1.f, 1, 2.f}, {1.f, 0, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityMult);
        engine.resetScene();
        scene = &engine.scene();
        ground(-50.f);
        waypoints({{0, 20, 40}});
        DeerMovement& dm = animal(
            {.position = Vec3(0, 20, 0), .timethink = 5000, .state = c.state, .moveSpeed = c.moveSpeed});
        dm.GravityMult = c.gravityMult;
        const int frames = 30;
        step(frames);
        const float a = 90.f * c.gravityMult;
        EXPECT_NEAR(dm.fallvelocity, -a * kDt * frames, 1e-3f);
        // Each frame moves with the speed gathered before it.
        const float drop = a * kDt * kDt * float(frames * (frames - 1)) / 2.f;
        EXPECT_NEAR(dm.transform().position().y, 20.f - drop, 0.02f);
        EXPECT_FALSE(dm.isGrounded);
    }

    // A walker going off a ledge lands below and keeps pressing down with what it gathered.
    engine.resetScene();
    scene = &engine.scene();
    ground(0.f);
    box("Ledge", Vec3(0, 2.5f, 0), Vec3(4, 5, 4));
    waypoints({{0, 5, 30}});
    DeerMovement& dm = animal({.position = Vec3(0, 5, 0), .timethink = 5000, .state = 0, .moveSpeed = 4.f});
    step(3);
    dm.timethink = 5000;
    dm.state = 0;
    EXPECT_TRUE(dm.isGrounded);
    step(150);
    EXPECT_TRUE(dm.isGrounded);
    EXPECT_NEAR(dm.transform().position().y, 0.f, 0.05f);
    EXPECT_GT(dm.transform().position().z, 3.f);
    const float landed = dm.fallvelocity;
    EXPECT_LT(landed, -5.f);
    step(20);
    EXPECT_EQ(dm.fallvelocity, landed) << "not reset on the ground";
}

// The ground probe: the controller's own contact first, then a short ray from the collider's middle that
// never counts the animal's own colliders.
TEST_F(MovementTest, GroundCheckIgnoresTheAnimalsOwnColliders) {
    waypoints({{0, 0, 30}});
    DeerMovement& dm = animal({.position = Vec3(0, 10, 0), .timethink = 5000, .state = 1});
    eng::Object& startle = scene->createObject("Startle", &dm.object());
    startle.setTag("stg");
    auto& zone = startle.addComponent<eng::BoxCollider>();
    zone.setSize(Vec3(6, 6, 6));
    zone.setTrigger(true);
    step();
    EXPECT_FALSE(dm.GroundCheck()) << "its startle zone is no ground";

    // Something under the middle within DistanceToGround + 0.1 counts.
    box("Step", Vec3(0, 10.8f - 0.15f - 0.05f, 0), Vec3(0.2f, 0.1f, 0.2f));
    EXPECT_TRUE(dm.GroundCheck());

    // No collider on the root: never grounded.
    eng::Object& bare = scene->createObject("Bare");
    auto& loose = bare.addComponent<DeerMovement>();
    EXPECT_FALSE(loose.GroundCheck());
}

// Walkers get the gentle slope limit, runners the steep one.
TEST_F(MovementTest, SlopeLimitFollowsTheRunnerFlag) {
    ground();
    waypoints({{0, 0, 30}});
    DeerMovement& walker = animal({.timethink = 5000});
    DeerMovement& runner = animal({.position = Vec3(10, 0, 0), .running = true, .timethink = 5000});
    step();
    EXPECT_EQ(walker.characterController->slopeLimit(), 45.f);
    EXPECT_EQ(runner.characterController->slopeLimit(), 75.f);
}

// No usable waypoint group: the animal stands idle with one log line, and takes up waypoints again once a
// group exists. Inactive groups are passed over.
TEST_F(MovementTest, WithoutWaypointsTheAnimalStandsIdle) {
    ground();
    WaypointGroup& hidden = waypoints({{0, 0, 30}}, "Hidden");
    hidden.object().setActive(false);
    WaypointGroup& empty = waypoints({}, "Empty");
    DeerMovement& dm = animal({.timethink = 0});
    for (int i = 0; i < 5; ++i) {
        dm.timethink = 0;
        step(6);
    }
    EXPECT_EQ(dm.currWayPoint, nullptr);
    EXPECT_LT(flatDistance(dm.transform().position(), Vec3(0)), 1e-3f);
    EXPECT_EQ(eng::Log::count("no active waypoint group"), 1);
    EXPECT_GT(weight(dm, "Idle"), 0.9f);

    scene->destroy(empty.object());
    hidden.object().setActive(true);
    step();
    dm.timethink = 0;
    step();
    ASSERT_NE(dm.currWayPoint, nullptr);
    EXPECT_EQ(dm.currWayPoint->parent(), &hidden.transform());
}

// A waypoint destroyed under a walking animal is dropped, never touched; the next re-plan picks a live one.
TEST_F(MovementTest, DestroyedWaypointIsDroppedSafely) {
    ground();
    WaypointGroup& group = waypoints({{0, 0, 30}, {0, 0, -30}});
    DeerMovement& dm = animal({.timethink = 5000});
    step(2);
    ASSERT_NE(dm.currWayPoint, nullptr);
    dm.state = 0;
    eng::Object& doomed = dm.currWayPoint->object();
    eng::Object* other = &group.wayPoints[0]->transform() == dm.currWayPoint ? group.wayPoints[1].get()
                                                                             : group.wayPoints[0].get();
    scene->destroy(doomed);
    step(3);
    EXPECT_EQ(dm.currWayPoint, nullptr);
    dm.timethink = 0;
    step();
    EXPECT_EQ(dm.currWayPoint, &other->transform());
}

// Non-finite tuning from the scene is logged and replaced, so the animal never gets a NaN position.
TEST_F(MovementTest, NonFiniteTuningIsReplaced) {
    ground();
    waypoints({{0, 0, 30}});
    DeerMovement& dm = animal({.timethink = 5000});
    dm.moveSpeed = std::nanf("");
    dm.Slip = INFINITY;
    step(10);
    EXPECT_TRUE(eng::Log::contains("moveSpeed is not a finite number"));
    EXPECT_TRUE(eng::Log::contains("Slip is not a finite number"));
    EXPECT_TRUE(math::isFinite(dm.transform().position()));
    EXPECT_TRUE(math::isFinite(dm.moveDirection));
}

// Waypoints are the group's direct children in child order; deeper objects are not.
TEST_F(MovementTest, WaypointGroupCollectsDirectChildrenInOrder) {
    eng::Object& g = scene->createObject("Group");
    eng::Object& a = scene->createObject("A", &g);
    eng::Object& b = scene->createObject("B", &g);
    scene->createObject("Deep", &b);
    eng::Object& c = scene->createObject("C", &g);
    auto& group = g.addComponent<WaypointGroup>();
    step();
    ASSERT_EQ(group.wayPoints.size(), 3u);
    EXPECT_EQ(group.wayPoints[0].get(), &a);
    EXPECT_EQ(group.wayPoints[1].get(), &b);
    EXPECT_EQ(group.wayPoints[2].get(), &c);
    EXPECT_EQ(group.myTransform, &g.transform());
}

// The follower closes rate x step time of the gap each physics step (clamped to the whole gap), position
// only.
TEST_F(MovementTest, CameraFollowEasesTowardsItsTarget) {
    struct Case {
        float rate;
        float afterOne, afterTwo;
    };
    const Case cases[] = {{5.f, 1.f, 1.9f}, {25.f, 5.f, 7.5f}, {100.f, 10.f, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        engine.resetScene();
        scene = &engine.scene();
        eng::Object& target = scene->createObject("Target");
        target.transform().setPosition(Vec3(10, 0, 0));
        eng::Object& cam = scene->createObject("Cam");
        cam.transform().setRotation(math::euler(0, 30, 0));
        auto& follow = cam.addComponent<CameraFollow>();
        follow.target = &target;
        follow.followLerpFactor = c.rate;
        step();
        EXPECT_NEAR(cam.transform().position().x, c.afterOne, 1e-4f);
        step();
        EXPECT_NEAR(cam.transform().position().x, c.afterTwo, 1e-4f);
        EXPECT_NEAR(yaw(cam.transform()), 30.f, 1e-3f);
    }

    eng::Object& lone = scene->createObject("Lone");
    auto& idle = lone.addComponent<CameraFollow>();
    step(3);
    EXPECT_FALSE(idle.enabled());
    EXPECT_EQ(lone.transform().position(), Vec3(0));
}

// An idle animal standing on the ground stays put; if the ground goes from under it, it falls.
TEST_F(MovementTest, IdleAnimalFallsWhenItsGroundGoes) {
    ground(-20.f);
    eng::Object& platform = box("Platform", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    waypoints({{0, 0, 30}});
    DeerMovement& dm = animal({.timethink = 5000, .state = 1});
    step(10);
    EXPECT_TRUE(dm.isGrounded);
    EXPECT_NEAR(dm.transform().position().y, 0.f, 0.05f);
    scene->destroy(platform);
    step(30);
    EXPECT_FALSE(dm.isGrounded);
    EXPECT_LT(dm.transform().position().y, -2.f);
}

// A walker reports its walking speed; once it stands idle its controller reports none, so nothing that reads
// the speed (the bot's lead) aims ahead of a standing animal.
TEST_F(MovementTest, StandingAnimalReportsZeroVelocity) {
    ground();
    waypoints({{0, 0, 50}});
    DeerMovement& dm = animal({.timethink = 5000, .moveSpeed = 2.f});
    step(40);
    EXPECT_NEAR(eng::math::magnitude(flat(dm.characterController->velocity())), 2.f, 0.3f);
    dm.state = 1;
    step(30);
    EXPECT_EQ(dm.characterController->velocity(), Vec3(0));
}

// An animal that slipped under the ground is put back on top after half a second of falling; one with no
// ground above it falls on.
TEST_F(MovementTest, AnimalUnderTheGroundIsPutBackOnIt) {
    ground(0.f);
    waypoints({{0, 0, 50}});
    DeerMovement& under = animal({.position = Vec3(0, -4, 0), .timethink = 5000, .state = 1});
    DeerMovement& beyond =
        animal({.position = Vec3(300, -4, 0), .timethink = 5000, .state = 1}, "Dear(Clone)2");
    step(40);
    EXPECT_NEAR(under.transform().position().y, 0.f, 0.1f);
    EXPECT_TRUE(under.isGrounded);
    EXPECT_TRUE(eng::Log::contains("fell through the ground"));
    EXPECT_LT(beyond.transform().position().y, -20.f);
}
