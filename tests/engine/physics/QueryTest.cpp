/*
 * Checks raycasts, linecasts and sphere overlaps against small scenes whose hit distances can be
 * worked out by hand. Tests place colliders, query without stepping first, and compare the
 * collider, point and normal; several then change a transform, a layer or an enabled state and
 * query again, so the answer has to follow the change directly. The rest cover collider bounds,
 * refused input, layer tables and queries on a second scene. A unit box reaches 0.5 from its
 * centre, so a ray from the origin meets one at z = 5 after 4.5.
 */
#include "PhysicsFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

using namespace eng;

namespace {

// A hit without a collider gives an empty name, so a comparison can report a mismatch instead of
// dereferencing null.
std::string nameOf(const RaycastHit& h) { return h.collider ? h.collider->object().name() : std::string(); }

} // namespace

// A ray along +Z meets, in order: a box on the ignore-raycast layer, a trigger, and a wall on layer 8.
TEST_F(PhysicsTest, RaycastHonoursLayerMaskAndTriggerRule) {
    box("Hidden", Vec3(0, 0, 3)).setLayer(Physics::kIgnoreRaycastLayer);
    box("Zone", Vec3(0, 0, 5)).getComponent<BoxCollider>()->setTrigger(true);
    box("Wall", Vec3(0, 0, 10)).setLayer(8);

    // An empty expect means no hit should come back, and the distance is then not read.
    struct Case {
        uint32_t mask;
        QueryTriggers triggers;
        const char* expect;
        float distance;
    };
    // The near faces lie at 2.5, 4.5 and 9.5, so the distance alone tells which box answered. The
    // default mask leaves out the ignore-raycast layer, so the hidden box turns up only under
    // masks that contain it. Layer 0 holds just the trigger zone, which is why that mask combined
    // with Ignore finds nothing.
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, QueryTriggers::Collide, "Zone", 4.5f},
        {Physics::kDefaultRaycastLayers, QueryTriggers::Ignore, "Wall", 9.5f},
        {Physics::kAllLayers, QueryTriggers::Collide, "Hidden", 2.5f},
        {Physics::layerBit(8), QueryTriggers::Collide, "Wall", 9.5f},
        {Physics::layerBit(0), QueryTriggers::Ignore, "", 0.f},
        {Physics::allLayersExcept({0}), QueryTriggers::Collide, "Hidden", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        RaycastHit hit;
        bool any = Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.f, c.mask, c.triggers);
        EXPECT_EQ(any, c.expect[0] != 0);
        // The form without a hit record has to agree with the one that fills it in.
        EXPECT_EQ(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100.f, c.mask, c.triggers), any);
        if (!any) continue;
        EXPECT_EQ(nameOf(hit), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    }
    // The distance limit cuts the ray short of everything but the first box.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 2.4f, Physics::kAllLayers));
}

// Colliders on child objects belong to the rigid body on their parent. The hit therefore names the
// child's own collider, but its rigidbody and transform are the animal's, and the tag is read from
// the animal too.
TEST_F(PhysicsTest, HitCarriesTheRigidBodyTransformTagAndLayer) {
    Object& animal = scene->createObject("Deer");
    animal.setTag("Animal");
    animal.transform().setPosition(Vec3(3, 0, 0));
    auto& rb = animal.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    Object& body = scene->createObject("Body", &animal);
    body.setLayer(9);
    auto& bodyBox = body.addComponent<BoxCollider>();
    bodyBox.setSize(Vec3(2, 1, 1));
    Object& head = scene->createObject("Head", &animal);
    // The ball's top is at 1 + 0.25 = 1.25, above the body box's top at 0.5, so a ray starting at
    // y = 10 meets the head first, after 8.75.
    head.transform().setLocalPosition(Vec3(0, 1, 0));
    auto& headBall = head.addComponent<SphereCollider>();
    headBall.setRadius(0.25f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &headBall);
    EXPECT_NEAR(hit.point.y, 1.25f, 1e-3f);
    EXPECT_NEAR(hit.distance, 8.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.transform, &animal.transform());
    ASSERT_NE(hit.object(), nullptr);
    EXPECT_EQ(hit.object()->tag(), "Animal");

    // x = 3.8 is 0.8 from the animal's centre: inside the body's half width of 1 but outside the
    // head's radius of 0.25, so the ray passes the head and lands on the body.
    ASSERT_TRUE(Physics::raycast(Vec3(3.8f, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, &bodyBox);
    EXPECT_EQ(hit.collider->object().layer(), 9);
    EXPECT_EQ(bodyBox.attachedRigidbody(), &rb);
    // A child on a layer outside the mask is skipped even though its body's layer is in it.
    EXPECT_FALSE(
        Physics::raycast(Vec3(3.8f, 10, 0), Vec3(0, -1, 0), hit, 100.f, Physics::allLayersExcept({9})));
}

TEST_F(PhysicsTest, RaycastAllGivesEachColliderOnceAndSortsByDistance) {
    // The boxes are created out of distance order, so the sorted result can't simply be the order
    // of creation.
    for (int z : {6, 2, 8, 4})
        box("Box" + std::to_string(z), Vec3(0, 0, float(z)), Vec3(0.5f));
    // A closed mesh: the ray crosses two of its faces but it is one collider.
    Object& crate = scene->createObject("Crate");
    crate.transform().setPosition(Vec3(0, 0, 11));
    std::vector<Vec3> v;
    // The bits of i pick the corner: bit 0 sets x, bit 1 sets y and bit 2 sets z, so i = 5 gives
    // (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        v.push_back(Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    // Two triangles for each of the six faces. The ray runs through the middle of the faces at z =
    // -0.5 and z = 0.5, right on the diagonal their triangles share, so up to four triangles could
    // answer for this one collider.
    crate.addComponent<MeshCollider>().setMesh(v, {0, 1, 3, 0, 3, 2, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 3, 7, 1, 7, 5});

    // The direction has length 2, yet distances must come out in world units: from z = -1 to
    // Box2's near face at 1.75 is 2.75, not half of that.
    auto hits = Physics::raycastAll(Vec3(0, 0, -1), Vec3(0, 0, 2), 100.f);
    ASSERT_EQ(hits.size(), 5u);
    Physics::sortByDistance(hits);
    const char* order[] = {"Box2", "Box4", "Box6", "Box8", "Crate"};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(nameOf(hits[i]), order[i]);
        if (i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    }
    EXPECT_NEAR(hits[0].distance, 2.75f, 1e-3f);
    EXPECT_NEAR(hits[4].distance, 11.5f, 1e-3f); // the crate's near face, not its far one

    // Sorting no hits at all has to work too, and a cast that meets nothing returns an empty list.
    std::vector<RaycastHit> empty;
    Physics::sortByDistance(empty);
    EXPECT_TRUE(Physics::raycastAll(Vec3(0, 5, 0), Vec3(0, 0, 1)).empty());
}

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesIt) {
    box("Near", Vec3(1.2f, 0, 0)); // face at 0.7: inside a radius of 1
    box("Far", Vec3(3, 0, 0));     // face at 2.5: outside
    box("Zone", Vec3(0, 0, 1.2f)).getComponent<BoxCollider>()->setTrigger(true);
    box("Hidden", Vec3(-1.2f, 0, 0)).setLayer(5);
    Object& ball = scene->createObject("Ball");
    ball.transform().setPosition(Vec3(0, 0.5f, 0)); // the probe's centre is inside it
    ball.addComponent<SphereCollider>().setRadius(0.2f);

    // Sorting the names keeps the checks independent of the order in which the overlap reports its
    // colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // With no mask or trigger rule given, both the trigger zone and the box on layer 5 count.
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0), 1.f)), (V{"Ball", "Hidden", "Near", "Zone"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0), 1.f, Physics::kAllLayers, QueryTriggers::Ignore)),
              (V{"Ball", "Hidden", "Near"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0), 1.f, Physics::allLayersExcept({5}))),
              (V{"Ball", "Near", "Zone"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0), 3.f)), (V{"Ball", "Far", "Hidden", "Near", "Zone"}));
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 20, 0), 1.f).empty());
}

// An animal's zone colliders have no rigid body: moving the animal moves them, at once for queries.
TEST_F(PhysicsTest, StaticCollidersFollowTheirTransformAtOnce) {
    Object& animal = scene->createObject("Animal");
    Object& zone = scene->createObject("Zone", &animal);
    zone.transform().setLocalPosition(Vec3(0, 0, 2));
    zone.addComponent<SphereCollider>().setTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 10, 2), Vec3(0, -1, 0), hit));
    EXPECT_EQ(nameOf(hit), "Zone");
    // No step runs anywhere in this test, so each query has to pick up the parent's new transform
    // by itself.
    animal.transform().setPosition(Vec3(10, 0, 0));
    EXPECT_FALSE(Physics::raycast(Vec3(0, 10, 2), Vec3(0, -1, 0)));
    ASSERT_TRUE(Physics::raycast(Vec3(10, 10, 2), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // Scaling the parent by 2 doubles the child's offset from 2 to 4 and the ball's radius from
    // 0.5 to 1, hence the ray at z = 4 and the top at y = 1.
    animal.transform().setLocalScale(Vec3(2));
    ASSERT_TRUE(Physics::raycast(Vec3(10, 10, 4), Vec3(0, -1, 0), hit)); // the zone moved out and grew
    EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
    // A quarter turn about y swings the zone's offset from the z axis onto the x axis, leaving
    // nothing under the old ray.
    animal.transform().rotate(Vec3(0, 90, 0));
    EXPECT_FALSE(Physics::raycast(Vec3(10, 10, 4), Vec3(0, -1, 0)));
    // Starting from the zone's own position keeps the check independent of which way the turn
    // went.
    const Vec3 above = zone.transform().position() + Vec3(0, 10, 0);
    ASSERT_TRUE(Physics::raycast(above, Vec3(0, -1, 0), hit));
    zone.setLayer(Physics::kIgnoreRaycastLayer); // a layer change counts at once too
    EXPECT_FALSE(Physics::raycast(above, Vec3(0, -1, 0), hit));
    EXPECT_TRUE(Physics::raycast(above, Vec3(0, -1, 0), hit, 100.f, Physics::kAllLayers));
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreNotHit) {
    Object& o = box("Box", Vec3(0, 0, 5));
    // Disabling the component and deactivating its object are separate switches; each must take
    // the collider out of queries and bring it back without a step in between.
    auto* c = o.getComponent<BoxCollider>();
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    c->setEnabled(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    c->setEnabled(true);
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    o.setActive(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    o.setActive(true);
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    // Destruction is checked after a step, and the collider count shows that the collider has left
    // the world rather than just being skipped by queries.
    scene->destroy(o);
    step();
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1)));
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(PhysicsTest, TerrainAnswersAtItsHeights) {
    // 5 x 3 samples over 8 x 4 m, centred: x runs -4..4; the height is half of (x + 4).
    std::vector<float> h;
    // Samples are stored row by row with x running fastest. Columns are 8 / (5 - 1) = 2 m apart,
    // so index 3 lies at x = 2 and gets height 3, which is half of 2 + 4.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 5; ++x)
            h.push_back(float(x) * 2.f * 0.5f);
    Object& t = scene->createObject("Terrain");
    t.transform().setPosition(Vec3(100, 10, 0));
    auto& terrain = t.addComponent<TerrainCollider>();
    ASSERT_TRUE(terrain.setHeights(5, 3, h, 8.f, 4.f));
    RaycastHit hit;
    // These positions include points between samples, so heights must be interpolated: x = 1 lies
    // between columns of height 2 and 3, giving 2.5, or 12.5 with the object's y of 10.
    for (float x : {-3.5f, 0.f, 1.f, 3.f}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(Physics::raycast(Vec3(100 + x, 50, 0.5f), Vec3(0, -1, 0), hit));
        EXPECT_EQ(hit.collider, &terrain);
        EXPECT_NEAR(hit.point.y, 10.f + (x + 4.f) * 0.5f, 1e-3f);
        // Rising 1 for every 2 along x gives the normal (-1, 2, 0) / sqrt(5), the same all over
        // the surface.
        EXPECT_NEAR(hit.normal.y, 2.f / std::sqrt(5.f), 1e-3f);
    }
    EXPECT_FALSE(Physics::raycast(Vec3(105, 50, 0), Vec3(0, -1, 0))); // past its edge
    Bounds b = terrain.bounds();
    EXPECT_NEAR(b.min.x, 96.f, 1e-3f);
    EXPECT_NEAR(b.max.x, 104.f, 1e-3f);
    // The bounds are in world space: heights 0 to 4 become 10 to 14 through the object's position.
    EXPECT_NEAR(b.min.y, 10.f, 0.05f);
    EXPECT_NEAR(b.max.y, 14.f, 0.05f);

    Log::clear();
    // A grid one sample wide and a grid holding a NaN are each refused with one log line, and
    // neither may disturb the heights already set.
    EXPECT_FALSE(terrain.setHeights(1, 3, {1, 2, 3}, 8.f, 4.f));
    EXPECT_FALSE(terrain.setHeights(2, 2, {1, 2, NAN, 3}, 8.f, 4.f));
    EXPECT_EQ(Log::count("TerrainCollider"), 2);
    EXPECT_TRUE(Physics::raycast(Vec3(100, 50, 0), Vec3(0, -1, 0))); // the old terrain stays
}

TEST_F(PhysicsTest, BoundsFollowShapeScaleAndRotation) {
    Object& o = box("Box", Vec3(1, 2, 3), Vec3(2, 1, 1));
    Bounds b = o.getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.min.x, 0.f, 1e-3f);
    EXPECT_NEAR(b.max.x, 2.f, 1e-3f);
    EXPECT_NEAR(b.size().y, 1.f, 1e-3f);
    // Bounds stay aligned to the world axes, so a quarter turn about y exchanges the x and z
    // extents: 2 by 1 becomes 1 by 2.
    o.transform().setEulerAngles(Vec3(0, 90, 0));
    b = o.getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 1.f, 1e-3f);
    EXPECT_NEAR(b.size().z, 2.f, 1e-3f);
    Object& s = scene->createObject("Ball");
    s.transform().setLocalScale(Vec3(1, 3, 1));
    auto& ball = s.addComponent<SphereCollider>();
    // Under the scale (1, 3, 1) the offset of 1 becomes 3 and the default radius of 0.5 becomes
    // 1.5, which makes the ball 3 wide on x as well.
    ball.setCenter(Vec3(0, 1, 0));
    b = ball.bounds();
    EXPECT_NEAR(b.center().y, 3.f, 1e-3f); // the centre scales with the object
    EXPECT_NEAR(b.size().x, 3.f, 1e-3f);   // non-uniform scale takes the largest axis
}

TEST_F(PhysicsTest, BadQueryInputIsRefusedWithALogLine) {
    box("Box", Vec3(0, 0, 5));
    RaycastHit hit;
    // The start, the direction and the length are spoiled one at a time, so the count of three
    // shows that each is checked.
    EXPECT_FALSE(Physics::raycast(Vec3(NAN, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, INFINITY, 1), hit));
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, NAN));
    EXPECT_EQ(Log::count("non-finite"), 3);
    // A zero vector is finite but points nowhere, so it gets a message of its own.
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0), hit));
    EXPECT_TRUE(Log::contains("zero direction"));
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, -1.f));
    // This sphere is centred inside the box, so the empty result comes from the negative radius
    // and not from a miss.
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 0, 5), -1.f).empty());
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 0, NAN), 1.f).empty());
    EXPECT_EQ(Log::count("overlapSphere"), 2);
    // An endless ray is cut at the longest length, not refused.
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, Physics::kInfinity));
}

TEST_F(PhysicsTest, LayerHelpersAndNames) {
    EXPECT_EQ(Physics::kDefaultRaycastLayers, 0xFFFFFFFBu);
    // Layers 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(Physics::maskOf({0, 3}), 9u);
    // A mask has 32 bits, so 31 is the highest layer. Shifting by 32 would be undefined in C++;
    // the helper returns an empty mask and logs instead.
    EXPECT_EQ(Physics::layerBit(32), 0u);
    EXPECT_TRUE(Log::contains("layer 32"));
    EXPECT_TRUE(Physics::maskContains(Physics::allLayersExcept({4}), 3));
    EXPECT_FALSE(Physics::maskContains(Physics::allLayersExcept({4}), 4));
    Physics::setLayerName(8, "Animals");
    EXPECT_EQ(Physics::nameToLayer("Animals"), 8);
    EXPECT_EQ(Physics::nameToLayer("IgnoreRaycast"), 2);
    EXPECT_EQ(Physics::nameToLayer("Nothing"), -1);
    EXPECT_EQ(Physics::maskOf({std::string_view("Animals"), std::string_view("Default")}), (1u << 8) | 1u);
    EXPECT_EQ(Physics::layerToName(8), "Animals");
    // The rule holds for the pair in either order: set as (8, 9), it reads back as (9, 8), and bit
    // 9 leaves layer 8's collision mask.
    Physics::ignoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::collisionMask(8) & (1u << 9), 0u);
    // The reset drops both the ignored pair and the added layer name.
    Physics::resetSettings();
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(9, 8));
    EXPECT_EQ(Physics::nameToLayer("Animals"), -1);
}

// Queries ask the scene they are given: a second scene's wall is found there and not in the running scene,
// and the forms without a scene ask the running one.
TEST_F(PhysicsTest, QueriesAskTheSceneTheyAreGiven) {
    Scene other(7, "Other");
    Object& wall = other.createObject("Wall");
    wall.transform().setPosition(Vec3(0, 0, 5));
    wall.addComponent<BoxCollider>();
    // The post gives the running scene something to hit, but off to the side at x = 3, where rays
    // along z from the origin miss it.
    box("Post", Vec3(3, 0, 0));

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(other, Vec3(0), Vec3(0, 0, 1), hit, 100.f));
    EXPECT_EQ(nameOf(hit), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), 100.f));
    EXPECT_FALSE(Physics::raycast(*scene, Vec3(0), Vec3(0, 0, 1), 100.f));
    ASSERT_TRUE(Physics::linecast(other, Vec3(0), Vec3(0, 0, 10), hit));
    EXPECT_EQ(nameOf(hit), "Wall");
    EXPECT_EQ(Physics::raycastAll(other, Vec3(0), Vec3(0, 0, 1)).size(), 1u);
    EXPECT_EQ(Physics::overlapSphere(other, Vec3(0, 0, 5), 1.f).size(), 1u);
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0, 0, 5), 1.f).empty());

    // The post stands in the running scene only.
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(1, 0, 0), 100.f));
    EXPECT_FALSE(Physics::raycast(other, Vec3(0), Vec3(1, 0, 0), 100.f));
    wall.transform().setPosition(Vec3(0, 0, 8)); // a move in the other scene is seen by its next query
    ASSERT_TRUE(Physics::raycast(other, Vec3(0), Vec3(0, 0, 1), hit, 100.f));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}
