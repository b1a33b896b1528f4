#include "PhysicsFixture.h"

#include "engine/core/Scene.h"

#include <cmath>
#include <vector>

using namespace eng;

namespace {

// A floating body of mass 2 at `pos`, with no gravity or drag to blur the numbers.
Rigidbody& floater(Scene& s, const Vec3& pos, const char* name = "Body") {
    Object& o = s.createObject(name);
    o.transform().setPosition(pos);
    o.addComponent<SphereCollider>().setRadius(0.5f);
    auto& rb = o.addComponent<Rigidbody>();
    rb.setMass(2.f);
    rb.setUseGravity(false);
    rb.setAngularDrag(0.f);
    return rb;
}

} // namespace

// One step of 0.02 s after pushing a 2 kg body with (4, 0, 0) in each mode.
// More touching pairs than the world keeps ready-made contact records for: the rest come from the heap and
// every body still comes to rest on the ground.
TEST_F(PhysicsTest, APileBeyondTheContactPoolStillRestsOnTheGround) {
    ground();
    std::vector<Object*> boxes;
    for (int i = 0; i < 600; ++i)
        boxes.push_back(
            &box("Box", Vec3(float(i % 30) * 1.2f - 18.f, 0.6f, float(i / 30) * 1.2f - 12.f), Vec3(1), true));
    step(60);
    for (Object* b : boxes)
        ASSERT_NEAR(b->transform().position().y, 0.5f, 0.05f) << b->transform().position().x;
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float dv;
    };
    const Case cases[] = {
        {ForceMode::Force, 4.f / 2.f * kStep},
        {ForceMode::Acceleration, 4.f * kStep},
        {ForceMode::Impulse, 4.f / 2.f},
        {ForceMode::VelocityChange, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        scene = &engine.resetScene();
        Rigidbody& rb = floater(*scene, Vec3(0));
        rb.setVelocity(Vec3(0, 0, 1));
        rb.addForce(Vec3(4, 0, 0), c.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);
        EXPECT_NEAR(rb.velocity().z, 1.f, 1e-5f);
        // A continuous force lasts one step; the next step adds nothing.
        step();
        EXPECT_NEAR(rb.velocity().x, c.dv, 1e-4f);
        EXPECT_NEAR(rb.transform().position().x, 2.f * c.dv * kStep, 1e-4f);
    }
}

TEST_F(PhysicsTest, TorqueModes) {
    // Acceleration and velocity change don't depend on the inertia; force and impulse differ by the step.
    float spins[4];
    for (ForceMode mode :
         {ForceMode::Force, ForceMode::Acceleration, ForceMode::Impulse, ForceMode::VelocityChange}) {
        scene = &engine.resetScene();
        Rigidbody& rb = floater(*scene, Vec3(0));
        rb.addTorque(Vec3(0, 3, 0), mode);
        step();
        EXPECT_NEAR(rb.angularVelocity().x, 0.f, 1e-5f);
        spins[int(mode)] = rb.angularVelocity().y;
    }
    EXPECT_NEAR(spins[int(ForceMode::Acceleration)], 3.f * kStep, 1e-4f);
    EXPECT_NEAR(spins[int(ForceMode::VelocityChange)], 3.f, 1e-4f);
    EXPECT_GT(spins[int(ForceMode::Impulse)], 0.f);
    EXPECT_NEAR(spins[int(ForceMode::Force)], spins[int(ForceMode::Impulse)] * kStep, 1e-4f);
}

TEST_F(PhysicsTest, RelativeForcesUseTheBodysAxes) {
    Rigidbody& rb = floater(*scene, Vec3(0));
    rb.transform().setEulerAngles(Vec3(0, 90, 0));
    step();
    const Vec3 fwd = rb.transform().forward();
    rb.addRelativeForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
    EXPECT_NEAR(glm::distance(rb.velocity(), fwd * 2.f), 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(fwd.x), 1.f, 1e-4f);
    rb.addRelativeTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_NEAR(glm::distance(rb.angularVelocity(), fwd), 0.f, 1e-4f);
}

TEST_F(PhysicsTest, ForceAtAPointAlsoTurns) {
    Rigidbody& a = floater(*scene, Vec3(0), "A");
    Rigidbody& b = floater(*scene, Vec3(5, 0, 0), "B");
    step();
    a.addForceAtPosition(Vec3(0, 0, 1), Vec3(0), ForceMode::Impulse);
    b.addForceAtPosition(Vec3(0, 0, 1), Vec3(5, 0.5f, 0), ForceMode::Impulse);
    EXPECT_NEAR(a.velocity().z, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(a.angularVelocity()), 0.f, 1e-5f);
    EXPECT_NEAR(b.velocity().z, 0.5f, 1e-4f);
    // r x F with r = (0, 0.5, 0) and F along +z turns about +x.
    EXPECT_GT(b.angularVelocity().x, 0.f);
    EXPECT_NEAR(b.angularVelocity().y, 0.f, 1e-5f);
    EXPECT_NEAR(b.pointVelocity(Vec3(5, 0.5f, 0)).z, 0.5f + b.angularVelocity().x * 0.5f, 1e-4f);
}

// Power 10 at the origin with a radius of 5, as velocity changes so the numbers read directly.
TEST_F(PhysicsTest, ExplosionFallsOffLinearlyAndLifts) {
    struct Case {
        Vec3 body;
        float radius, upwards;
        Vec3 dv;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {{2.5f, 0, 0}, 5.f, 0.f, {5, 0, 0}}, // half way: half strength, straight out
        {{1.f, 0, 0}, 5.f, 0.f, {8, 0, 0}},
        {{0, 0, -4.f}, 5.f, 0.f, {0, 0, -2}},
        {{6.f, 0, 0}, 5.f, 0.f, {0, 0, 0}},           // outside the radius: nothing
        {{5.f, 0, 0}, 5.f, 0.f, {0, 0, 0}},           // on the edge: nothing
        {{30.f, 0, 0}, 0.f, 0.f, {10, 0, 0}},         // radius 0: no falloff
        {{2.5f, 0, 0}, 5.f, 2.5f, {5 * s, 5 * s, 0}}, // pushed from 2.5 below: lifted at 45 degrees
        {{0, 0, 0}, 5.f, 0.f, {0, 10, 0}},            // at the centre: straight up, full strength
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.x + c.body.z * 100 + c.upwards * 1000);
        scene = &engine.resetScene();
        Rigidbody& rb = floater(*scene, c.body);
        step();
        rb.addExplosionForce(10.f, Vec3(0), c.radius, c.upwards, ForceMode::VelocityChange);
        EXPECT_NEAR(glm::distance(rb.velocity(), c.dv), 0.f, 1e-3f);
    }
    // In the default (force) mode the same push is spread over the next step.
    scene = &engine.resetScene();
    Rigidbody& rb = floater(*scene, Vec3(2.5f, 0, 0));
    step();
    rb.addExplosionForce(10.f, Vec3(0), 5.f);
    step();
    EXPECT_NEAR(rb.velocity().x, 5.f / 2.f * kStep, 1e-4f);
}

TEST_F(PhysicsTest, GravityDragAndConstraints) {
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
    Rigidbody& falling = floater(*scene, Vec3(0), "Falling");
    falling.setUseGravity(true);
    Rigidbody& floating = floater(*scene, Vec3(5, 0, 0), "Floating");
    Rigidbody& dragged = floater(*scene, Vec3(10, 0, 0), "Dragged");
    dragged.setDrag(5.f);
    dragged.setVelocity(Vec3(10, 0, 0));
    Rigidbody& pinned = floater(*scene, Vec3(15, 0, 0), "Pinned");
    pinned.setUseGravity(true);
    pinned.setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    step();
    EXPECT_NEAR(falling.velocity().y, -9.81f * kStep, 1e-4f);
    EXPECT_EQ(floating.velocity(), Vec3(0));
    EXPECT_NEAR(dragged.velocity().x, 10.f / (1.f + 5.f * kStep), 1e-3f);
    EXPECT_NEAR(pinned.velocity().y, 0.f, 1e-6f);
    pinned.addTorque(Vec3(1, 2, 3), ForceMode::VelocityChange);
    pinned.addForce(Vec3(1, 1, 0), ForceMode::VelocityChange);
    EXPECT_EQ(pinned.angularVelocity(), Vec3(0));
    EXPECT_NEAR(pinned.velocity().x, 1.f, 1e-5f);
    EXPECT_NEAR(pinned.velocity().y, 0.f, 1e-6f);
    EXPECT_TRUE(pinned.freezeRotation());

    Physics::setGravity(Vec3(0, -1, 0));
    falling.setVelocity(Vec3(0));
    step();
    EXPECT_NEAR(falling.velocity().y, -kStep, 1e-4f);
    EXPECT_EQ(world().gravity(), Vec3(0, -1, 0));

    // The step length is the engine's at the time: halve it and gravity adds half as much per step.
    Time::setFixedDeltaTime(0.01f);
    falling.setVelocity(Vec3(0));
    engine.runFrames(1, 0.01f);
    EXPECT_NEAR(falling.velocity().y, -0.01f, 1e-4f);
    Time::setFixedDeltaTime(kStep);
}

TEST_F(PhysicsTest, DynamicBodiesWriteBackAndTeleportWhenMoved) {
    ground();
    Object& o = box("Box", Vec3(0, 3, 0), Vec3(1), true);
    step(5);
    const float y = o.transform().position().y;
    EXPECT_LT(y, 3.f);
    o.transform().setPosition(Vec3(4, 10, 0));
    auto* rb = o.getComponent<Rigidbody>();
    const float vy = rb->velocity().y;
    step();
    EXPECT_NEAR(o.transform().position().x, 4.f, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, 10.f + (vy - 9.81f * kStep) * kStep, 1e-3f); // velocity kept
    step(100);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, o.transform().position().y, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPush) {
    ground();
    Object& pusher = box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1), true);
    auto* k = pusher.getComponent<Rigidbody>();
    k->setKinematic(true);
    Object& crate = box("Crate", Vec3(0, 0.5f, 0), Vec3(1), true);
    step(5);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().translate(Vec3(0.04f, 0, 0), Space::World);
        step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.f, 1e-4f); // nothing pushes it back
    EXPECT_GT(crate.transform().position().x, 0.9f);          // it pushed the crate along
    EXPECT_NEAR(k->velocity().x, 0.04f / kStep, 1e-3f);       // worked out from how it was moved
    // Back to dynamic: it falls like any box.
    k->setKinematic(false);
    pusher.transform().setPosition(Vec3(-5, 3, 0));
    step(80);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, DisablingARigidBodyLeavesItsCollidersStatic) {
    ground();
    Object& o = box("Box", Vec3(0, 3, 0), Vec3(1), true);
    auto* rb = o.getComponent<Rigidbody>();
    step(5);
    rb->setEnabled(false);
    const float y = o.transform().position().y;
    step(20);
    EXPECT_EQ(o.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider->attachedRigidbody(), nullptr);
    rb->setEnabled(true);
    step(60);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.02f);
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(PhysicsTest, NonFiniteValuesNeverReachBullet) {
    Rigidbody& rb = floater(*scene, Vec3(0));
    rb.setVelocity(Vec3(1, 0, 0));
    step();
    Log::clear();
    rb.addForce(Vec3(NAN, 0, 0), ForceMode::Impulse);
    rb.addTorque(Vec3(0, INFINITY, 0));
    rb.addForceAtPosition(Vec3(1, 0, 0), Vec3(NAN));
    rb.setVelocity(Vec3(0, NAN, 0));
    rb.setAngularVelocity(Vec3(INFINITY));
    rb.addExplosionForce(NAN, Vec3(0), 5.f);
    rb.movePosition(Vec3(INFINITY, 0, 0));
    rb.setMass(-1.f);
    rb.setMass(NAN);
    Physics::setGravity(Vec3(0, NAN, 0));
    EXPECT_GE(Log::count("refused"), 10);
    step();
    EXPECT_EQ(rb.velocity(), Vec3(1, 0, 0));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    EXPECT_EQ(rb.mass(), 2.f);
    EXPECT_TRUE(math::isFinite(rb.transform().position()));
    EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0));
}

// A body asleep on a static platform wakes and falls when game code moves the platform away.
TEST_F(PhysicsTest, SleepingBodiesWakeWhenTheirSupportMoves) {
    Object& platform = box("Platform", Vec3(0, 2, 0), Vec3(2, 0.2f, 2));
    Object& crate = box("Crate", Vec3(0, 2.6f, 0), Vec3(1), true);
    auto* rb = crate.getComponent<Rigidbody>();
    step(250);
    ASSERT_TRUE(rb->isSleeping());
    const float rest = crate.transform().position().y;
    EXPECT_NEAR(rest, 2.6f, 0.02f);
    platform.transform().setPosition(Vec3(10, 2, 0));
    step(30);
    EXPECT_FALSE(rb->isSleeping());
    EXPECT_LT(crate.transform().position().y, rest - 1.f);
    // And one asleep on a platform that is switched off.
    platform.transform().setPosition(Vec3(0, 2, 0));
    crate.transform().setPosition(Vec3(0, 2.6f, 0));
    rb->setVelocity(Vec3(0));
    step(250);
    ASSERT_TRUE(rb->isSleeping());
    platform.setActive(false);
    step(30);
    EXPECT_LT(crate.transform().position().y, rest - 1.f);
}

// Gravity is a process-wide setting: every world takes each change up at its next step, also one that is
// not the running scene's, and a world's own gravity holds until the setting changes again.
TEST_F(PhysicsTest, GravityReachesEveryWorldFromItsNextStep) {
    Scene other(7, "Other");
    Object& o = other.createObject("Falling");
    Rigidbody& falling = o.addComponent<Rigidbody>();
    o.addComponent<SphereCollider>();
    falling.setUseGravity(true);
    PhysicsWorld& second = other.system<PhysicsWorld>();

    Physics::setGravity(Vec3(0, -2, 0));
    step();
    second.physicsStep(kStep);
    EXPECT_EQ(world().gravity(), Vec3(0, -2, 0));
    EXPECT_EQ(second.gravity(), Vec3(0, -2, 0));
    EXPECT_NEAR(falling.velocity().y, -2.f * kStep, 1e-4f);

    second.setGravity(Vec3(0, -5, 0));
    second.physicsStep(kStep);
    EXPECT_EQ(second.gravity(), Vec3(0, -5, 0));

    Physics::resetSettings();
    step();
    second.physicsStep(kStep);
    EXPECT_EQ(world().gravity(), Vec3(0, -9.81f, 0));
    EXPECT_EQ(second.gravity(), Vec3(0, -9.81f, 0));
}
