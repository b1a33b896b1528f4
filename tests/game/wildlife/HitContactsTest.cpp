// Hit reactions that go through physics: projectiles, part detectors, ragdolls, and a real rifle bullet.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/PointsManager.h"
#include "game/level/StoreKeys.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/DeerPartsDetection.h"
#include "game/wildlife/DestroyRagdollAfter.h"
#include "game/wildlife/Hit_Body.h"
#include "game/wildlife/Ovik_Bullet.h"
#include "game/wildlife/RagdollForce.h"
#include "game/wildlife/onhit.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each test gets a headless engine, physics defaults and an in-memory store. The templates
// registered here run their lambda on each spawned copy, which is how a test learns what the game
// code created.
class HitContactsTest : public HeadlessFixture {
  protected:
    // Fifty steps make a second, so the step(30) used below covers 0.6 s.
    static constexpr float kDt = 0.02f;

    HitContactsTest() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        useMemoryStore();
        eng::Templates::add("ContactsTestCarcass", [](eng::Object& o) {
            o.setTag("DeerRagdoll");
            bodies.emplace_back(&o);
        });
        eng::Templates::add("ContactsTestLabel", [](eng::Object& o) { labels.emplace_back(&o); });
        eng::Templates::add("ContactsTestBullet", [](eng::Object& o) {
            o.addComponent<eng::Rigidbody>().setUseGravity(false);
            o.addComponent<Ovik_Bullet>();
        });
        // The lists are static and outlive a fixture, so what an earlier test spawned must go
        // before this one counts. The destructor clears them again, while the base fixture still
        // exists.
        bodies.clear();
        labels.clear();
    }
    ~HitContactsTest() override {
        bodies.clear();
        labels.clear();
    }

    // The added 0.5 rounds to the nearest step. Without it a quotient such as 144.999 for 2.9 s
    // would be cut to 144 steps instead of 145.
    void seconds(float t) { step(int(t / kDt + 0.5f)); }

    eng::Object& box(const std::string& name, const eng::Vec3& centre, const eng::Vec3& size,
                     const std::string& tag = "Untagged", eng::Object* parent = nullptr) {
        eng::Object& o = s->createObject(name, parent);
        o.setTag(tag);
        o.transform().setPosition(centre);
        o.addComponent<eng::BoxCollider>().setSize(size);
        return o;
    }

    /// A small falling ball just above the top of a unit box at the origin, its forward axis pointing down.
    eng::Object& ballAbove(const std::string& name) {
        eng::Object& o = s->createObject(name);
        // The box top is at 0.5 and the ball's lowest point at 0.65 - 0.1 = 0.55. The gap of 0.05
        // means the contact begins during simulation rather than as an overlap at the start.
        o.transform().setPosition(eng::Vec3(0, 0.65f, 0));
        // A pitch of 90 degrees matters for onhit, which pushes its body along the forward axis:
        // here the push drives the ball into the box.
        o.transform().setEulerAngles(eng::Vec3(90, 0, 0));
        o.addComponent<eng::Rigidbody>().setMass(1.f);
        o.addComponent<eng::SphereCollider>().setRadius(0.1f);
        return o;
    }

    // A Ref turns false once its object is destroyed, but the entry stays. The size therefore
    // counts spawns, and testing an entry tells whether that copy still exists.
    static inline std::vector<eng::Ref<eng::Object>> bodies, labels;
    // Must be reassigned after resetScene(), because the helpers create their objects through this
    // pointer.
    eng::Scene* s = &engine.scene();
};

TEST_F(HitContactsTest, ProjectileKillsWhatIsNamedEnemy) {
    eng::Object& enemy = box("Enemy", eng::Vec3(0), eng::Vec3(1));
    enemy.addComponent<DeerMovement>().setEnabled(false);
    auto& health = enemy.addComponent<DamageManager>();
    // With a single name in the list, the body left behind doesn't depend on a random pick.
    health.deadbody = {"ContactsTestCarcass"};
    eng::Object& inactiveManager = s->createObject("LevelManager");
    // The count falls only while a GameManager is in the scene. Keeping its object inactive
    // provides one without running the level logic.
    inactiveManager.setActive(false);
    inactiveManager.addComponent<GameManager>();
    GameManager::deers = 1;

    eng::Object& ball = ballAbove("Dart");
    auto& line = ball.addComponent<eng::LineRenderer>();
    ball.addComponent<onhit>();
    eng::Ref<eng::Object> dart(ball);
    // Stops on the step in which the health reaches zero, so the checks right after it see the
    // state at the hit, before the death is carried out.
    for (int i = 0; i < 30 && health.hp != 0; ++i)
        step();
    EXPECT_EQ(health.hp, 0);
    EXPECT_FALSE(line.enabled());
    EXPECT_TRUE(dart); // hitting the enemy doesn't remove the projectile
    // The projectile sets health to zero, and the animal dies on a following frame, so the death
    // can be checked only after more steps.
    step(2);
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_EQ(GameManager::deers, 0);
    EXPECT_EQ(bodies.size(), 1u);
}

TEST_F(HitContactsTest, ProjectileGoesOnWhatEndsIt) {
    struct Case {
        const char* name;
        const char* tag;
        bool removed;
    };
    // The second and fourth rows share the tag "Untagged" but end differently, so there it is the
    // object's name that decides.
    const Case cases[] = {
        {"Wall", "Finish", true},    {"Untagged", "Untagged", true}, {"Girl", "girl", true},
        {"Tree", "Untagged", false}, {"Enemy", "Untagged", false},
    };
    for (const auto& c : cases) {
        s = &engine.resetScene();
        // Clearing the log for each row leaves only the last row's messages for the check after
        // the loop. The "Enemy" row must therefore stay last.
        eng::Log::clear();
        box(c.name, eng::Vec3(0), eng::Vec3(1), c.tag);
        eng::Object& ball = ballAbove("Dart");
        ball.addComponent<onhit>();
        eng::Ref<eng::Object> dart(ball);
        step(30);
        EXPECT_EQ(!dart, c.removed) << c.name << " " << c.tag;
    }
    // "Enemy" without health is a scene error, reported.
    EXPECT_TRUE(eng::Log::contains("has no DamageManager"));
}

TEST_F(HitContactsTest, ProjectileIsPushedAlongItsForwardAxis) {
    eng::Object& o = s->createObject("Dart");
    o.transform().setEulerAngles(eng::Vec3(0, 90, 0)); // forward +X
    auto& body = o.addComponent<eng::Rigidbody>();
    // Gravity would add a downward speed and break the check that y stays within 0.001 of zero.
    body.setUseGravity(false);
    body.setMass(1.f);
    o.addComponent<eng::SphereCollider>().setRadius(0.1f);
    o.addComponent<onhit>();
    step(10);
    const eng::Vec3 v = body.velocity();
    EXPECT_GT(v.x, 10.f);
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    EXPECT_NEAR(v.z, 0.f, 1e-3f);
}

TEST_F(HitContactsTest, PartDetectorCountsZonesItTouches) {
    struct Case {
        const char* tag;
        int head, lungs, heart;
        bool logged;
    };
    const Case cases[] = {
        {"head", 1, 0, 0, true},  {"Lungs", 0, 1, 0, false},    {"Heart", 0, 0, 1, false},
        {"body", 0, 0, 0, false}, {"FrontLeg", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        s = &engine.resetScene();
        // The shot counters are static and survive a scene reset. Without this, the heart row
        // would still see the head and lungs hits of the rows before it.
        eng::Statics::resetAll();
        eng::Log::clear();
        box("Zone", eng::Vec3(0), eng::Vec3(1), c.tag);
        ballAbove("Detector").addComponent<DeerPartsDetection>();
        step(40); // lands and rests: one touch, one count
        EXPECT_EQ(GUIManager::headShotCount, c.head) << c.tag;
        EXPECT_EQ(GUIManager::lungsShotCount, c.lungs) << c.tag;
        EXPECT_EQ(GUIManager::heartShotCount, c.heart) << c.tag;
        EXPECT_EQ(eng::Log::contains("Headshot"), c.logged) << c.tag;
    }
}

TEST_F(HitContactsTest, RagdollStartsEveryActiveBodyAtOneVelocity) {
    // Between beginBuild and endBuild nothing wakes, so RagdollForce starts with its velocity set
    // and both child bodies in place.
    s->beginBuild();
    eng::Object& root = s->createObject("Ragdoll");
    auto& rootBody = root.addComponent<eng::Rigidbody>();
    rootBody.setUseGravity(false);
    eng::Object& limb = s->createObject("Limb", &root);
    auto& limbBody = limb.addComponent<eng::Rigidbody>();
    limbBody.setUseGravity(false);
    eng::Object& spare = s->createObject("Spare", &root);
    auto& spareBody = spare.addComponent<eng::Rigidbody>();
    spareBody.setUseGravity(false);
    // An inactive child must be passed over: its velocity is expected to stay zero while the root
    // and the limb get (0, 2, -4).
    spare.setActive(false);
    root.addComponent<RagdollForce>().startingVelocity = eng::Vec3(0, 2, -4);
    s->endBuild();
    step();
    EXPECT_NEAR(glm::distance(rootBody.velocity(), eng::Vec3(0, 2, -4)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(limbBody.velocity(), eng::Vec3(0, 2, -4)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::length(spareBody.velocity()), 0.f, 1e-6f);
}

TEST_F(HitContactsTest, DeadBodiesVanishWhileAnimalsRemain) {
    struct Case {
        int deers;
        bool stays;
    };
    // A body vanishes only while the count is above zero; zero and negative counts both mean that
    // no animal is left.
    const Case cases[] = {{2, false}, {1, false}, {0, true}, {-1, true}};
    for (const auto& c : cases) {
        s = &engine.resetScene();
        GameManager::deers = c.deers;
        eng::Object& body = s->createObject("Body");
        body.addComponent<DestroyRagdollAfter>();
        eng::Ref<eng::Object> ref(body);
        // The two waits end at 2.9 s and 4.9 s, on either side of the 3 s after which a body goes.
        seconds(2.9f);
        EXPECT_TRUE(ref) << c.deers;
        seconds(2.f);
        EXPECT_EQ(bool(ref), c.stays) << c.deers;
    }
}

TEST_F(HitContactsTest, TheLastAnimalsBodyStays) {
    eng::Object& manager = s->createObject("LevelManager");
    manager.setActive(false);
    manager.addComponent<GameManager>();
    eng::Templates::add("ContactsTestRagdoll", [](eng::Object& o) {
        o.addComponent<DestroyRagdollAfter>();
        bodies.emplace_back(&o);
    });
    std::vector<DamageManager*> animals;
    for (int i = 0; i < 2; ++i) {
        eng::Object& a = s->createObject("Dear(Clone)");
        a.addComponent<DeerMovement>().setEnabled(false);
        auto& h = a.addComponent<DamageManager>();
        h.deadbody = {"ContactsTestRagdoll"};
        animals.push_back(&h);
    }
    GameManager::deers = 2;
    step();
    // The two animals die by different routes: damage kills the first at once, while zero health
    // set directly kills the second on the next step.
    animals[0]->ApplyDamage(100, eng::Vec3(0), 0.f, 0);
    // The count reaches zero one second into the first body's 3 s, yet that body still goes.
    // Whether a body stays is thus settled soon after it appears, not when its time runs out.
    seconds(1.f);
    animals[1]->hp = 0;
    step();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(GameManager::deers, 0);
    seconds(5.f);
    EXPECT_FALSE(bodies[0]); // gone 3 s after it appeared
    EXPECT_TRUE(bodies[1]);  // the last one stays for the level-complete view
}

TEST_F(HitContactsTest, RifleBulletScoresTheFirstZoneAndKillsThroughTheHandler) {
    eng::Object& pm = s->createObject("Points");
    auto& points = pm.addComponent<PointsManager>();
    // The values differ so that the total names the zone: 50 is the head alone, 20 the body alone,
    // and 70 would mean that both scored.
    points.HeadShootPoint = 50;
    points.BodyShootPoint = 20;
    points.LegShootPoint = 10;
    eng::Object& manager = s->createObject("LevelManager");
    manager.setActive(false);
    manager.addComponent<GameManager>();

    s->beginBuild();
    eng::Object& deer = s->createObject("Zebra(Clone)");
    deer.transform().setPosition(eng::Vec3(0, 1, 30));
    deer.addComponent<DeerMovement>().setEnabled(false);
    auto& health = deer.addComponent<DamageManager>();
    health.deadbody = {"ContactsTestCarcass"};
    auto& handler = deer.addComponent<Hit_Body>();
    handler.headShotCanvas = "ContactsTestLabel";
    // The boxes stand one behind the other on the bullet's line. The head's front face is at z =
    // 29.5 - 0.2 = 29.3 and the body's at 30.5 - 0.4 = 30.1, so the head is met first.
    box("Head", eng::Vec3(0, 1, 29.5f), eng::Vec3(0.4f), "head", &deer);
    box("Body", eng::Vec3(0, 1, 30.5f), eng::Vec3(0.8f), "body", &deer);
    s->endBuild();
    GameManager::deers = 1;
    // One frame lets the handler find the animal's health before the bullet arrives.
    step();

    eng::Object* b = eng::Templates::spawn("ContactsTestBullet", eng::Vec3(0, 1, 0));
    ASSERT_NE(b, nullptr);
    b->getComponent<Ovik_Bullet>()->Damage = 100;
    // The bullet has 0.4 s to cover the 29.3 units to the head. A slower bullet or a more distant
    // animal would need more steps.
    step(20);
    EXPECT_EQ(eng::PreferenceStore::getInt(game::keys::TotalScore, 0), 50); // the head only
    EXPECT_FALSE(deer.activeSelf());
    EXPECT_EQ(GameManager::deers, 0);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_EQ(GUIManager::headShotCount, 1);
}

} // namespace
