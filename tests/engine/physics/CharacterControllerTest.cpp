#include "ContactProbe.h"
#include "PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>

using namespace eng;

namespace {

// Walks at a set velocity every physics step, falling under gravity when not grounded.
class Walker : public Behaviour {
  public:
    Vec3 velocity{0};
    float fall = 0;
    void onPhysicsStep() override {
        auto* cc = getComponent<CharacterController>();
        fall = cc->isGrounded() ? -1.f : fall - 9.81f * Time::deltaTime();
        cc->move((velocity + Vec3(0, fall, 0)) * Time::deltaTime());
    }
};

// A player capsule (height 2, radius 0.5) standing with its feet at `feet`.
CharacterController& player(Scene& s, const Vec3& feet, Walker** walker = nullptr) {
    Object& p = s.createObject("Player");
    p.transform().setPosition(feet + Vec3(0, 1.f, 0));
    auto& cc = p.addComponent<CharacterController>();
    auto& w = p.addComponent<Walker>();
    if (walker) *walker = &w;
    return cc;
}

// A ramp rising along +z from z = 0 at `degrees`, 10 m wide.
void ramp(Scene& s, float degrees) {
    Object& r = s.createObject("Ramp");
    const float len = 20.f, h = std::tan(degrees * math::kDeg2Rad) * len;
    r.addComponent<MeshCollider>().setMesh({{-5, 0, 0}, {5, 0, 0}, {5, h, len}, {-5, h, len}},
                                           {0, 1, 2, 0, 2, 3});
}

} // namespace

TEST_F(PhysicsTest, ControllerClimbsOnlyWalkableSlopes) {
    struct Case {
        float limit, slope;
        bool climbs;
    };
    const Case cases[] = {{45, 40, true}, {45, 60, false}, {65, 60, true}, {65, 70, false}, {45, 44, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " limit, slope " + std::to_string(c.slope));
        scene = &engine.resetScene();
        ground();
        ramp(*scene, c.slope);
        Walker* w = nullptr;
        CharacterController& cc = player(*scene, Vec3(0, 0, -2), &w);
        cc.setSlopeLimit(c.limit);
        w->velocity = Vec3(0, 0, 3);
        step(100); // 2 s at 3 m/s: 6 m of walking
        const Vec3 feet = cc.transform().position() - Vec3(0, 1, 0);
        if (c.climbs) {
            EXPECT_GT(feet.z, 2.f);
            EXPECT_NEAR(feet.y, std::tan(c.slope * math::kDeg2Rad) * feet.z, 0.6f); // on the ramp's surface
            EXPECT_TRUE(cc.isGrounded());
        } else {
            EXPECT_LT(feet.z, 0.f); // stopped at its foot
            EXPECT_LT(feet.y, 0.3f);
            EXPECT_TRUE(any(cc.collisionFlags() & CollisionFlags::Sides));
        }
    }
}

// The same controller, held at the foot of a 60 degree ramp, walks up it once its limit is raised.
TEST_F(PhysicsTest, RaisingTheSlopeLimitLetsTheControllerClimb) {
    ground();
    ramp(*scene, 60.f);
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0, 0, -2), &w);
    w->velocity = Vec3(0, 0, 3);
    step(60);
    const float held = cc.transform().position().z;
    EXPECT_LT(held, 0.f);
    EXPECT_LT(cc.transform().position().y, 1.1f);
    cc.setSlopeLimit(65.f);
    step(60);
    EXPECT_GT(cc.transform().position().z, held + 2.f);
    EXPECT_GT(cc.transform().position().y, 4.f);
    EXPECT_TRUE(cc.isGrounded());
    // Lowered again on the slope: it can't stand there and slides back down.
    cc.setSlopeLimit(45.f);
    w->velocity = Vec3(0);
    const float high = cc.transform().position().y;
    step(30);
    EXPECT_LT(cc.transform().position().y, high - 0.5f);
    EXPECT_FALSE(cc.isGrounded());
}

TEST_F(PhysicsTest, ControllerStepsUpWhatItsStepOffsetAllows) {
    struct Case {
        float step, offset;
        bool climbs;
    };
    const Case cases[] = {{0.2f, 0.3f, true},
                          {0.29f, 0.3f, true},
                          {0.45f, 0.3f, false},
                          {0.45f, 0.5f, true},
                          {0.2f, 0.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " step, offset " + std::to_string(c.offset));
        scene = &engine.resetScene();
        ground();
        box("Step", Vec3(0, c.step / 2.f, 3), Vec3(10, c.step, 2));
        Walker* w = nullptr;
        CharacterController& cc = player(*scene, Vec3(0), &w);
        cc.setStepOffset(c.offset);
        w->velocity = Vec3(0, 0, 2);
        step(75); // 3 m of walking: far enough to stand on the step's top
        const Vec3 feet = cc.transform().position() - Vec3(0, 1, 0);
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.step, 0.05f);
            EXPECT_GT(feet.z, 2.2f);
        } else {
            EXPECT_LT(feet.y, 0.05f);
            EXPECT_LT(feet.z, 1.7f); // held at the step's edge
        }
        EXPECT_TRUE(cc.isGrounded());
    }
}

TEST_F(PhysicsTest, ControllerRestsInACornerAndSlidesAlongWalls) {
    ground();
    box("WallX", Vec3(3, 1, 0), Vec3(0.2f, 2, 10));
    box("WallZ", Vec3(0, 1, 3), Vec3(10, 2, 0.2f));
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0), &w);
    // Along one wall first: pushing into it at an angle slides along it.
    w->velocity = Vec3(2, 0, 0.5f);
    step(40);
    const Vec3 slid = cc.transform().position();
    EXPECT_LT(slid.x, 3.f - 0.1f - 0.5f + 1e-3f);
    EXPECT_GT(slid.z, 0.35f);
    // Then into the corner: it stops there and stays still.
    w->velocity = Vec3(2, 0, 2);
    step(60);
    Vec3 settled = cc.transform().position();
    for (int i = 0; i < 20; ++i) {
        step();
        EXPECT_LT(glm::distance(cc.transform().position(), settled), 1e-4f);
    }
    EXPECT_NEAR(settled.x, 2.9f - 0.5f - cc.skinWidth(), 0.01f);
    EXPECT_NEAR(settled.z, 2.9f - 0.5f - cc.skinWidth(), 0.01f);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(any(cc.collisionFlags() & CollisionFlags::Sides));
}

TEST_F(PhysicsTest, ControllerGroundedFlagFollowsTheGround) {
    box("Ledge", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    CharacterController& cc = player(*scene, Vec3(0, 3, 0));
    step();
    EXPECT_FALSE(cc.isGrounded()); // falling from 3 m
    EXPECT_LT(cc.velocity().y, 0.f);
    step(60);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(cc.transform().position().y, 1.f + cc.skinWidth(), 0.01f);
    EXPECT_NEAR(cc.velocity().y, 0.f, 1e-3f);
    // Walking off the edge: it stays grounded to the edge, then falls.
    auto* w = cc.getComponent<Walker>();
    w->velocity = Vec3(4, 0, 0);
    step(10);
    EXPECT_TRUE(cc.isGrounded());
    step(40);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_LT(cc.transform().position().y, 0.f); // fallen past the ledge's top
    EXPECT_NEAR(cc.velocity().x, 4.f, 1e-3f);
}

TEST_F(PhysicsTest, ControllerHitsItsHeadAndCrouchesUnderABar) {
    ground();
    box("Bar", Vec3(0, 1.75f, 3), Vec3(10, 0.5f, 0.5f)); // its underside is 1.5 m up
    box("Ceiling", Vec3(0, 2.75f, -3), Vec3(2, 0.5f, 2));
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0), &w);
    step(5);
    // Standing: the bar stops it.
    w->velocity = Vec3(0, 0, 2);
    step(75);
    EXPECT_LT(cc.transform().position().z, 3.f - 0.25f - 0.4f);
    EXPECT_TRUE(any(cc.collisionFlags() & CollisionFlags::Sides));
    // Crouched to 1.2 m with the centre lowered so the feet stay put: it passes under.
    cc.setHeight(1.2f);
    cc.setCenter(Vec3(0, -0.4f, 0));
    step(75);
    EXPECT_GT(cc.transform().position().z, 4.f);
    EXPECT_TRUE(cc.isGrounded());
    const float feet = cc.capsuleCenter().y - 0.6f;
    EXPECT_NEAR(feet, cc.skinWidth(), 0.02f);
    // Standing up again in the open, then jumping into the low ceiling: it stops there with the top touching.
    cc.setHeight(2.f);
    cc.setCenter(Vec3(0));
    cc.transform().setPosition(Vec3(0, 1.02f, -3));
    w->velocity = Vec3(0);
    step();
    CollisionFlags f = cc.move(Vec3(0, 2, 0));
    EXPECT_TRUE(any(f & CollisionFlags::Above));
    EXPECT_NEAR(cc.transform().position().y + 1.f, 2.5f - cc.skinWidth(), 0.01f);
}

TEST_F(PhysicsTest, ControllerDoesNotPassThroughAThinWall) {
    ground();
    box("Wall", Vec3(0, 1, 5), Vec3(10, 3, 0.05f));
    CharacterController& cc = player(*scene, Vec3(0));
    cc.getComponent<Walker>()->setEnabled(false);
    step(2);
    cc.move(Vec3(0, 0, 10));
    EXPECT_LT(cc.transform().position().z, 5.f - 0.025f - 0.5f + 1e-3f);
    EXPECT_GT(cc.transform().position().z, 4.f);
    EXPECT_TRUE(any(cc.collisionFlags() & CollisionFlags::Sides));
    cc.move(Vec3(0, 0, 10)); // and again from right against it
    EXPECT_LT(cc.transform().position().z, 4.5f);
    // Also through a thin mesh face.
    Object& glass = scene->createObject("Glass");
    glass.addComponent<MeshCollider>().setMesh({{-5, 0, 8}, {5, 0, 8}, {5, 5, 8}, {-5, 5, 8}},
                                               {0, 1, 2, 0, 2, 3});
    cc.transform().setPosition(Vec3(0, 1.02f, 6));
    cc.move(Vec3(0, 0, 10));
    EXPECT_LT(cc.transform().position().z, 7.5f + 1e-3f);
}

TEST_F(PhysicsTest, ControllerHitHookTellsWhatWasHit) {
    ground();
    Object& wall = box("Wall", Vec3(0, 1, 3), Vec3(10, 2, 1));
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0), &w);
    auto& probe = cc.object().addComponent<ContactProbe>();
    w->velocity = Vec3(0, 0, 2);
    step(50);
    ASSERT_GE(probe.count("chit:Wall"), 1);
    EXPECT_GE(probe.count("chit:Ground"), 1);
    for (const ControllerHit& h : probe.controllerHits) {
        if (h.object != &wall) continue;
        EXPECT_EQ(h.controller, &cc);
        EXPECT_EQ(h.collider, wall.getComponent<BoxCollider>());
        EXPECT_EQ(h.transform, &wall.transform());
        EXPECT_NEAR(h.normal.z, -1.f, 1e-3f);
        EXPECT_NEAR(h.point.z, 2.5f, 1e-3f);
        EXPECT_NEAR(glm::length(h.moveDirection), 1.f, 1e-4f);
        EXPECT_GT(h.moveDirection.z, 0.8f); // forwards, with a little gravity in it
        EXPECT_GE(h.moveLength, 0.f);
        break;
    }
    EXPECT_TRUE(probe.collisions.empty()); // a controller bumping a static wall is not a contact
}

TEST_F(PhysicsTest, RaysAndTriggersSeeTheController) {
    ground();
    Object& zone = box("Zone", Vec3(0, 1, 4), Vec3(4, 2, 2));
    zone.getComponent<BoxCollider>()->setTrigger(true);
    auto& zoneProbe = zone.addComponent<ContactProbe>();
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0), &w);
    auto& playerProbe = cc.object().addComponent<ContactProbe>();
    step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(-5, 1, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider, &cc);
    EXPECT_NEAR(hit.point.x, -0.5f, 5e-3f); // rays meet capsules by iteration, to a few millimetres
    // A ray from inside (a first-person camera sits in its player's capsule) doesn't hit the capsule.
    EXPECT_FALSE(Physics::raycast(cc.capsuleCenter() + Vec3(0, 0.6f, 0), Vec3(1, 0, 0), 10.f));
    // Walk through the zone and out the other side.
    w->velocity = Vec3(0, 0, 4);
    step(100);
    EXPECT_GT(cc.transform().position().z, 6.f); // a trigger doesn't block
    EXPECT_EQ(zoneProbe.folded(),
              (std::vector<std::string>{"tenter:Player", "tstay:Player", "texit:Player"}));
    EXPECT_EQ(playerProbe.count("tenter:Zone"), 1);
    EXPECT_EQ(playerProbe.count("texit:Zone"), 1);
}

TEST_F(PhysicsTest, ControllerRefusesBadInput) {
    ground();
    CharacterController& cc = player(*scene, Vec3(0));
    cc.getComponent<Walker>()->setEnabled(false);
    step();
    const Vec3 before = cc.transform().position();
    cc.move(Vec3(NAN, 0, 0));
    cc.simpleMove(Vec3(0, 0, INFINITY));
    cc.setHeight(-1.f);
    cc.setSlopeLimit(NAN);
    EXPECT_EQ(Log::count("refused"), 4);
    EXPECT_EQ(cc.transform().position(), before);
    EXPECT_EQ(cc.height(), 2.f);
    EXPECT_EQ(cc.slopeLimit(), 45.f);
    cc.setEnabled(false);
    EXPECT_EQ(cc.move(Vec3(1, 0, 0)), CollisionFlags::None);
    EXPECT_TRUE(Log::contains("inactive"));
    EXPECT_EQ(cc.transform().position(), before);
}

TEST_F(PhysicsTest, TeleportedControllerStepsOutOfWhatItLandsIn) {
    ground();
    box("Crate", Vec3(0, 0.5f, 0), Vec3(1));
    CharacterController& cc = player(*scene, Vec3(5, 0, 0));
    cc.getComponent<Walker>()->setEnabled(false);
    step();
    cc.transform().setPosition(Vec3(0.6f, 1.02f, 0)); // half inside the crate
    cc.move(Vec3(0));
    EXPECT_GE(cc.transform().position().x, 1.f - 1e-3f);
    EXPECT_LT(cc.transform().position().x, 1.1f);
}

TEST_F(PhysicsTest, SimpleMoveFallsAndWalks) {
    ground();
    CharacterController& cc = player(*scene, Vec3(0, 2, 0));
    cc.getComponent<Walker>()->setEnabled(false);
    class Mover : public Behaviour {
      public:
        bool grounded = false;
        void onPhysicsStep() override {
            grounded = getComponent<CharacterController>()->simpleMove(Vec3(1, 5, 0));
        }
    };
    auto& m = cc.object().addComponent<Mover>();
    step(50);
    EXPECT_TRUE(m.grounded);
    EXPECT_NEAR(cc.transform().position().y, 1.f + cc.skinWidth(), 0.01f); // the upward part is ignored
    EXPECT_GT(cc.transform().position().x, 0.9f);
}

// Dropped straight down onto a height field, the capsule's bottom sphere rests a skin above the first face,
// edge or corner it meets, wherever that is under it.
TEST_F(PhysicsTest, ControllerLandsOnTerrainFacesEdgesAndPeaks) {
    const float r = 0.5f, tan30 = std::tan(30.f * math::kDeg2Rad),
                run60 = 1.f / std::tan(60.f * math::kDeg2Rad);
    struct Case {
        const char* name;
        int nx, nz;
        std::vector<float> heights;
        float sizeX, sizeZ;
        Vec3 at;             // where the capsule centre starts
        float sphereCentreY; // where the bottom sphere's centre must end, before the skin
    } cases[] = {
        {"flat face", 2, 2, {1, 1, 1, 1}, 10, 10, {0.3f, 5, -0.7f}, 1 + r},
        {"30 deg face",
         2,
         2,
         {0, 10 * tan30, 0, 10 * tan30},
         10,
         10,
         {0.5f, 9, 1.f},
         5.5f * tan30 + r / std::cos(30.f * math::kDeg2Rad)},
        {"peak corner", 3, 3, {0, 0, 0, 0, 1, 0, 0, 0, 0}, 2, 2, {0, 4, 0}, 1 + r},
        {"60 deg ridge edge",
         3,
         2,
         {0, 1, 0, 0, 1, 0},
         2 * run60,
         10,
         {0.1f, 4, 2.f},
         1 + std::sqrt(r * r - 0.01f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.resetScene();
        Object& t = scene->createObject("Terrain");
        ASSERT_TRUE(t.addComponent<TerrainCollider>().setHeights(c.nx, c.nz, c.heights, c.sizeX, c.sizeZ));
        Object& p = scene->createObject("Faller");
        p.transform().setPosition(c.at);
        auto& cc = p.addComponent<CharacterController>();
        const CollisionFlags f = cc.move(Vec3(0, -6, 0));
        EXPECT_TRUE(any(f & CollisionFlags::Below));
        EXPECT_TRUE(cc.isGrounded());
        EXPECT_NEAR(cc.capsuleCenter().y, c.sphereCentreY + 0.5f + cc.skinWidth(), 2e-3f);
        EXPECT_NEAR(cc.capsuleCenter().x, c.at.x, 1e-4f); // a straight drop, no slide
        EXPECT_NEAR(cc.capsuleCenter().z, c.at.z, 1e-4f);
    }
}

TEST_F(PhysicsTest, ControllerOnTerrainLandsOnWhatIsNearerAndMissesTheEdgeOfTheField) {
    Object& t = scene->createObject("Terrain");
    t.addComponent<TerrainCollider>().setHeights(2, 2, {0, 0, 0, 0}, 10, 10);
    box("Crate", Vec3(2, 0.5f, 2), Vec3(1));
    Object& on = scene->createObject("OnCrate");
    on.transform().setPosition(Vec3(2, 4, 2));
    auto& a = on.addComponent<CharacterController>();
    Object& off = scene->createObject("OffField");
    off.transform().setPosition(Vec3(7, 4, 0)); // beyond the field's edge and out of reach of it
    auto& b = off.addComponent<CharacterController>();
    a.move(Vec3(0, -6, 0));
    b.move(Vec3(0, -6, 0));
    EXPECT_NEAR(a.capsuleCenter().y, 2.f + a.skinWidth(), 2e-3f);
    EXPECT_TRUE(a.isGrounded());
    EXPECT_NEAR(b.capsuleCenter().y, -2.f, 1e-4f);
    EXPECT_FALSE(b.isGrounded());
}

// A collider below the controller's own object (an animal's hit zone inside its capsule) never blocks it
// nor shows up in its hits.
TEST_F(PhysicsTest, ControllerIgnoresItsOwnChildColliders) {
    ground();
    Walker* w = nullptr;
    CharacterController& cc = player(*scene, Vec3(0, 0, 0), &w);
    Object& zone = scene->createObject("Zone", &cc.object());
    zone.transform().setLocalPosition(Vec3(0, 0, 0.6f)); // pokes out in front, where it walks
    zone.addComponent<BoxCollider>().setSize(Vec3(0.4f, 1.f, 0.6f));
    auto& probe = cc.object().addComponent<ContactProbe>();
    w->velocity = Vec3(0, 0, 2);
    step(50);
    EXPECT_NEAR(cc.transform().position().z, 2.f, 0.05f);
    EXPECT_TRUE(cc.isGrounded());
    for (const ControllerHit& h : probe.controllerHits)
        EXPECT_NE(h.object, &zone);
    EXPECT_FALSE(probe.controllerHits.empty()); // the ground is still reported
}
