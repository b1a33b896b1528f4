#include "ContactProbe.h"
#include "PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/physics/ContactTracker.h"

#include <functional>

using namespace eng;

namespace {

using Log_ = std::vector<std::string>;

} // namespace

// A box dropped on the ground, then lifted off it: both sides see enter, stays, exit.
TEST_F(PhysicsTest, ContactEnterStayExit) {
    auto& groundProbe = ground().addComponent<ContactProbe>();
    Object& b = box("Box", Vec3(0, 1, 0), Vec3(1), true);
    auto& probe = b.addComponent<ContactProbe>();
    step(40);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(probe.folded(), (Log_{"enter:Ground", "stay:Ground"}));
    EXPECT_EQ(groundProbe.folded(), (Log_{"enter:Box", "stay:Box"}));
    EXPECT_EQ(probe.count("enter:Ground"), 1);

    // The first contact: seen from the box, the normal points up out of the ground, and it was falling.
    const Collision& first = probe.collisions.front();
    EXPECT_EQ(first.object, scene->find("Ground"));
    EXPECT_EQ(first.thisCollider, b.getComponent<BoxCollider>());
    EXPECT_EQ(first.rigidbody, nullptr);
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_NEAR(first.contacts[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(first.contacts[0].point.y, 0.f, 0.05f);
    EXPECT_LT(first.relativeVelocity.y, -2.f);
    // Seen from the ground, everything is mirrored.
    const Collision& mirror = groundProbe.collisions.front();
    EXPECT_EQ(mirror.rigidbody, b.getComponent<Rigidbody>());
    EXPECT_NEAR(mirror.contacts[0].normal.y, -1.f, 1e-3f);
    EXPECT_NEAR(mirror.relativeVelocity.y, -first.relativeVelocity.y, 1e-4f);

    b.getComponent<Rigidbody>()->setUseGravity(false);
    b.transform().setPosition(Vec3(0, 5, 0));
    step(2);
    EXPECT_EQ(probe.folded(), (Log_{"enter:Ground", "stay:Ground", "exit:Ground"}));
    EXPECT_EQ(groundProbe.folded(), (Log_{"enter:Box", "stay:Box", "exit:Box"}));
    EXPECT_TRUE(probe.collisions.back().contacts.empty());
}

// A ball drifts through a trigger zone: it passes through and both sides see the overlap come and go.
TEST_F(PhysicsTest, TriggerEnterStayExit) {
    Object& zone = box("Zone", Vec3(0, 0, 0), Vec3(2));
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneProbe = zone.addComponent<ContactProbe>();
    Object& ball = scene->createObject("Ball");
    ball.transform().setPosition(Vec3(-3, 0, 0));
    ball.addComponent<SphereCollider>().setRadius(0.25f);
    auto& rb = ball.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity(Vec3(5, 0, 0));
    auto& ballProbe = ball.addComponent<ContactProbe>();
    step(70);
    EXPECT_NEAR(ball.transform().position().x, 4.f, 1e-3f); // triggers don't push
    EXPECT_EQ(ballProbe.folded(), (Log_{"tenter:Zone", "tstay:Zone", "texit:Zone"}));
    EXPECT_EQ(zoneProbe.folded(), (Log_{"tenter:Ball", "tstay:Ball", "texit:Ball"}));
    EXPECT_TRUE(ballProbe.collisions.empty());
}

// However a contact ends mid-way, the one still there gets one exit and nothing after.
TEST_F(PhysicsTest, EndingAContactMidWayGivesOneExit) {
    struct Case {
        const char* name;
        std::function<void(Object& box)> end;
    };
    const Case cases[] = {
        {"destroy", [this](Object& o) { scene->destroy(o); }},
        {"disable collider", [](Object& o) { o.getComponent<BoxCollider>()->setEnabled(false); }},
        {"deactivate", [](Object& o) { o.setActive(false); }},
        {"remove collider", [this](Object& o) { scene->destroy(*o.getComponent<BoxCollider>()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.resetScene();
        auto& groundProbe = ground().addComponent<ContactProbe>();
        Object& b = box("Box", Vec3(0, 0.5f, 0), Vec3(1), true);
        step(5);
        ASSERT_EQ(groundProbe.folded(), (Log_{"enter:Box", "stay:Box"}));
        c.end(b);
        step(5);
        EXPECT_EQ(groundProbe.folded(), (Log_{"enter:Box", "stay:Box", "exit:Box"}));
        EXPECT_EQ(groundProbe.count("exit:Box"), 1);
    }
}

// A trigger zone destroyed while something sits in it, and a visitor destroyed inside another zone.
TEST_F(PhysicsTest, DestroyingEitherSideOfAnOverlapEndsIt) {
    Object& zoneA = box("ZoneA", Vec3(0), Vec3(2));
    zoneA.getComponent<BoxCollider>()->setTrigger(true);
    Object& zoneB = box("ZoneB", Vec3(10, 0, 0), Vec3(2));
    zoneB.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneBProbe = zoneB.addComponent<ContactProbe>();
    auto makeVisitor = [&](const char* name, float x) -> Object& {
        Object& v = box(name, Vec3(x, 0, 0), Vec3(0.5f), true);
        v.getComponent<Rigidbody>()->setUseGravity(false);
        return v;
    };
    auto& visitorA = makeVisitor("VisitorA", 0).addComponent<ContactProbe>();
    Object& visitorB = makeVisitor("VisitorB", 10);
    step(3);
    EXPECT_EQ(visitorA.folded(), (Log_{"tenter:ZoneA", "tstay:ZoneA"}));
    scene->destroy(zoneA);
    scene->destroy(visitorB);
    step(3);
    EXPECT_EQ(visitorA.folded(), (Log_{"tenter:ZoneA", "tstay:ZoneA", "texit:ZoneA"}));
    EXPECT_EQ(zoneBProbe.folded(), (Log_{"tenter:VisitorB", "tstay:VisitorB", "texit:VisitorB"}));
    EXPECT_EQ(world().contacts().pairCount(), 0u);
}

// Contacts of a child collider reach the child's object and the rigid body's object above it.
TEST_F(PhysicsTest, ChildCollidersReportToTheirBodyToo) {
    ground();
    Object& deer = scene->createObject("Deer");
    deer.transform().setPosition(Vec3(0, 1, 0));
    deer.addComponent<Rigidbody>();
    auto& deerProbe = deer.addComponent<ContactProbe>();
    Object& hoof = scene->createObject("Hoof", &deer);
    hoof.transform().setLocalPosition(Vec3(0, -0.5f, 0));
    auto& hoofBox = hoof.addComponent<BoxCollider>();
    hoofBox.setSize(Vec3(0.5f));
    auto& hoofProbe = hoof.addComponent<ContactProbe>();
    step(30);
    EXPECT_EQ(deerProbe.folded(), (Log_{"enter:Ground", "stay:Ground"}));
    EXPECT_EQ(hoofProbe.folded(), (Log_{"enter:Ground", "stay:Ground"}));
    ASSERT_FALSE(deerProbe.collisions.empty());
    EXPECT_EQ(deerProbe.collisions[0].thisCollider, &hoofBox);
    EXPECT_NEAR(deer.transform().position().y, 0.75f, 0.02f); // it rests on the hoof
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhatCollides) {
    ground().setLayer(9);
    Object& b = box("Box", Vec3(0, 1, 0), Vec3(1), true);
    b.setLayer(8);
    auto& probe = b.addComponent<ContactProbe>();
    Physics::ignoreLayerCollision(8, 9);
    step(40);
    EXPECT_LT(b.transform().position().y, -1.f);
    EXPECT_TRUE(probe.log.empty());
    // Colliding again: the box, put back above, lands.
    Physics::ignoreLayerCollision(8, 9, false);
    b.transform().setPosition(Vec3(0, 1, 0));
    b.getComponent<Rigidbody>()->setVelocity(Vec3(0));
    step(40);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(probe.folded(), (Log_{"enter:Ground", "stay:Ground"}));
    // Moving the box to an ignored layer lets it drop through.
    Physics::ignoreLayerCollision(3, 9);
    b.setLayer(3);
    step(40);
    EXPECT_LT(b.transform().position().y, -1.f);
    EXPECT_EQ(probe.folded(), (Log_{"enter:Ground", "stay:Ground", "exit:Ground"}));
}

// A zone moved by game code (it follows an animal) finds a body it now covers.
TEST_F(PhysicsTest, MovedStaticTriggerFindsBodies) {
    ground();
    Object& rock = box("Rock", Vec3(0, 0.5f, 0), Vec3(1), true);
    auto& rockProbe = rock.addComponent<ContactProbe>();
    Object& animal = scene->createObject("Animal");
    animal.transform().setPosition(Vec3(20, 0, 0));
    Object& zone = scene->createObject("Zone", &animal);
    zone.addComponent<SphereCollider>().setTrigger(true);
    step(5);
    EXPECT_EQ(rockProbe.count("tenter:Zone"), 0);
    animal.transform().setPosition(Vec3(0, 1, 0));
    step(2);
    EXPECT_EQ(rockProbe.count("tenter:Zone"), 1);
}

// A hook that disables the other side's collider during delivery: the exit still comes, once, and
// nothing touches the disabled collider afterwards.
TEST_F(PhysicsTest, HooksMayChangeCollidersDuringDelivery) {
    class Disabler : public Behaviour {
      public:
        void onContactEnter(const Collision& c) override { c.collider->setEnabled(false); }
    };
    auto& groundProbe = ground().addComponent<ContactProbe>();
    Object& b = box("Box", Vec3(0, 0.5f, 0), Vec3(1), true);
    b.addComponent<Disabler>();
    step(3);
    EXPECT_FALSE(scene->find("Ground")->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(groundProbe.folded(), (Log_{"enter:Box", "exit:Box"}));
    step(20);
    EXPECT_LT(b.transform().position().y, 0.f); // nothing under it any more
}

// A collider moved under a rigid body at run time joins it, and leaves it when moved out again.
TEST_F(PhysicsTest, ReparentedCollidersChangeBody) {
    Object& deer = scene->createObject("Deer");
    deer.transform().setPosition(Vec3(0, 5, 0));
    auto& rb = deer.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    Object& antler = box("Antler", Vec3(3, 5, 0), Vec3(0.5f));
    auto* c = antler.getComponent<BoxCollider>();
    step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    antler.transform().setParent(&deer.transform());
    step();
    EXPECT_EQ(c->attachedRigidbody(), &rb);
    EXPECT_EQ(rb.colliders().size(), 1u);
    rb.setVelocity(Vec3(0, 0, 1));
    step(10);
    EXPECT_NEAR(antler.transform().position().z, 0.2f, 1e-3f); // it moves with the body
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(antler.transform().position() + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody, &rb);
    antler.transform().setParent(nullptr);
    step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(rb.colliders().empty());
}

// Game code trying to put a transform at NaN: a log line, and the physics carries on with the last good pose.
TEST_F(PhysicsTest, NonFiniteTransformsNeverReachBullet) {
    ground();
    Object& wall = box("Wall", Vec3(0, 1, 5));
    Object& crate = box("Crate", Vec3(0, 0.5f, 0), Vec3(1), true);
    step(3);
    wall.transform().setPosition(Vec3(NAN, 0, 0));
    crate.transform().setPosition(Vec3(0, INFINITY, 0));
    step(3);
    EXPECT_GE(Log::count("non-finite"), 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->object().name(), "Wall"); // still where it was
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // The crate's body kept its pose and wrote it back, so the transform is finite again.
    EXPECT_TRUE(math::isFinite(crate.transform().position()));
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}
