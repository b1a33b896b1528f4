#include "BulletFixture.h"

#include <cmath>

using eng::Vec3;
namespace math = eng::math;

// Frames at 0.02 s with one physics step each: the bullet covers 15.8 units per step, and the hit test of
// step k covers the stretch flown in step k-1, so a collider at z is struck in the step after the bullet
// passes it.

// Each zone scores its points once and reaches the handler on the animal's root with the struck collider.
TEST_F(BulletTest, ZoneHitScoresAndCallsTheHandler) {
    struct Case {
        Vec3 from;
        const char* tag;
        int points;
    };
    const Case cases[] = {{{0, 1, 0}, "body", kBodyPoints},
                          {{0, 1.8f, 0}, "head", kHeadPoints},
                          {{-0.25f, 0.3f, 0}, "FrontLeg", kLegPoints},
                          {{0.25f, 0.3f, 0}, "BackLeg", kLegPoints}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int before = score();
        Animal a = animal(Vec3(0, 0, 50));
        Ovik_Bullet& b = fire(c.from);
        ProbeReceiver* shot = b.getComponent<ProbeReceiver>();
        step(10);
        ASSERT_EQ(a.handler->calls.size(), 1u);
        EXPECT_EQ(a.handler->calls[0].tag, c.tag);
        EXPECT_EQ(a.handler->calls[0].damage, 10);
        EXPECT_EQ(score() - before, c.points);
        ASSERT_EQ(a.receiver->damage.size(), 1u) << "the damage message climbs to the root";
        EXPECT_EQ(a.receiver->damage[0], 10.f);
        EXPECT_EQ(shot->doHit, 1) << "the hit notice goes to the bullet's own object";
        EXPECT_EQ(b.hitCount(), 1);
        EXPECT_TRUE(b.isDestroyed());
        scene->destroy(*a.root);
        scene->destroy(b.object());
        step();
    }
}

// A target within FirstRaylength is struck at start, before the bullet moves, and the preset hears no
// TargetHited for it; a farther one is detected, then struck in flight, with every notice in order.
TEST_F(BulletTest, StartHitAndPresetNotices) {
    struct Case {
        float distance;
        std::vector<std::string> notices;
        bool atMuzzle;
    };
    const Case cases[] = {
        {15.f, {"Shoot", "OnBulletDestroy"}, true},
        {60.f,
         {"Shoot", "FirstDetected Dear(Clone)", "TargetDetected Dear(Clone)", "TargetHited Dear(Clone)",
          "OnBulletDestroy"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        eng::Object& cam = scene->createObject("ActionCamera");
        auto& preset = cam.addComponent<ProbePreset>();
        cam.addComponent<ProbeActionCamera>().handOut = &preset;
        Animal a = animal(Vec3(0, 0, c.distance));
        Ovik_Bullet& b = fire(Vec3(0, 1, 0));
        EXPECT_EQ(b.preset(), &preset);
        step();
        if (c.atMuzzle) {
            ASSERT_EQ(a.handler->calls.size(), 1u);
            EXPECT_EQ(a.handler->calls[0].bulletPosition, Vec3(0, 1, 0)) << "struck before it moved";
        }
        step(10);
        ASSERT_EQ(a.handler->calls.size(), 1u);
        EXPECT_EQ(a.handler->calls[0].tag, "body");
        EXPECT_EQ(preset.notices, c.notices);
        scene->destroy(cam);
        scene->destroy(*a.root);
        scene->destroy(b.object());
        step();
    }
}

// Hits behind the muzzle, or more than 60° off the line of fire, are never processed.
TEST_F(BulletTest, HitsOutsideTheConeAreIgnored) {
    // Behind: the first running test reaches 2 units back from the muzzle.
    eng::Object& behind = box("Behind", Vec3(0, 0, -1), Vec3(4, 4, 0.2f));
    auto& behindProbe = behind.addComponent<ProbeReceiver>();
    Ovik_Bullet& straight = fire(Vec3(0));
    step(3);
    EXPECT_TRUE(behindProbe.damage.empty());
    EXPECT_EQ(straight.hitCount(), 0);
    scene->destroy(straight.object());
    scene->destroy(behind);
    step();

    // Turned sideways after its first step, the bullet sweeps boxes at 32°, 58° and 68° from the line of
    // fire.
    struct Box {
        float x;
        bool struck;
    };
    const Box boxes[] = {{10.f, true}, {25.f, true}, {40.f, false}};
    std::vector<ProbeReceiver*> probes;
    for (const Box& bx : boxes)
        probes.push_back(&box("Side", Vec3(bx.x, 0, 15.8f), Vec3(0.2f, 2, 2)).addComponent<ProbeReceiver>());
    Ovik_Bullet& b = fire(Vec3(0));
    b.DestroyWhenHit = false;
    step();
    b.getComponent<eng::Rigidbody>()->setVelocity(Vec3(790, 0, 0));
    step(6);
    for (size_t i = 0; i < probes.size(); ++i) {
        SCOPED_TRACE(boxes[i].x);
        EXPECT_EQ(probes[i]->damage.size(), boxes[i].struck ? 1u : 0u);
    }
}

// Colliders with an ignored tag are passed through as if absent; the wall behind is struck.
TEST_F(BulletTest, IgnoredTagsAreNeverStruck) {
    struct Case {
        const char* tag;
        std::vector<std::string> ignore;
        size_t glassHits;
    };
    const Case cases[] = {{"Player", {"Player"}, 0}, {"Glass", {"Glass"}, 0}, {"Player", {}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        eng::Object& glass = box("Glass", Vec3(0, 0, 30), Vec3(4, 4, 0.2f), c.tag);
        auto& glassProbe = glass.addComponent<ProbeReceiver>();
        eng::Object& wall = box("Wall", Vec3(0, 0, 31), Vec3(4, 4, 0.2f));
        auto& wallProbe = wall.addComponent<ProbeReceiver>();
        Ovik_Bullet& b = fire(Vec3(0));
        b.IgnoreTag = c.ignore;
        step(6);
        EXPECT_EQ(glassProbe.damage.size(), c.glassHits);
        EXPECT_EQ(wallProbe.damage.size(), 1u) << "same stretch: processing goes on past the first hit";
        scene->destroy(glass);
        scene->destroy(wall);
        scene->destroy(b.object());
        step();
    }
}

// Objects on layer 11 are never processed: a collider on it is outside the hit-test mask, and a collider
// under a rigid body on layer 11 is skipped, leaving the bullet's one scoring hit for what lies behind.
TEST_F(BulletTest, LayerElevenIsNeverProcessed) {
    struct Case {
        const char* name;
        int colliderLayer;
        int bodyLayer; // -1: no rigid body
        size_t struck;
    };
    const Case cases[] = {{"collider on 11", 11, -1, 0}, {"body on 11", 0, 11, 0}, {"plain", 0, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Object& holder = scene->createObject("Holder");
        holder.transform().setPosition(Vec3(0, 0, 30));
        auto& probe = holder.addComponent<ProbeReceiver>();
        if (c.bodyLayer >= 0) {
            holder.setLayer(c.bodyLayer);
            auto& rb = holder.addComponent<eng::Rigidbody>();
            rb.setKinematic(true);
        }
        box("Shield", Vec3(0, 1, 30), Vec3(4, 4, 0.2f), "Untagged", &holder).setLayer(c.colliderLayer);
        Animal a = animal(Vec3(0, 0, 31.5f));
        Ovik_Bullet& b = fire(Vec3(0, 1, 0));
        step(6);
        EXPECT_EQ(probe.damage.size(), c.struck);
        // Skipped hits don't use up the scoring hit.
        EXPECT_EQ(a.handler->calls.size(), c.struck ? 0u : 1u);
        scene->destroy(holder);
        scene->destroy(*a.root);
        scene->destroy(b.object());
        step();
    }
}

// Only the first processed hit can score and reach a handler: behind a branch the animal is still messaged
// but scores nothing.
TEST_F(BulletTest, OnlyTheFirstStruckColliderScores) {
    for (bool branch : {true, false}) {
        SCOPED_TRACE(branch);
        const int before = score();
        ProbeReceiver* branchProbe = nullptr;
        eng::Object* twig = nullptr;
        if (branch) {
            twig = &box("Branch", Vec3(0, 1, 28), Vec3(2, 2, 0.1f));
            branchProbe = &twig->addComponent<ProbeReceiver>();
        }
        Animal a = animal(Vec3(0, 0, 30));
        Ovik_Bullet& b = fire(Vec3(0, 1, 0));
        step(6);
        EXPECT_EQ(a.receiver->damage.size(), 1u) << "messaged either way";
        EXPECT_EQ(a.handler->calls.size(), branch ? 0u : 1u);
        EXPECT_EQ(score() - before, branch ? 0 : kBodyPoints);
        EXPECT_EQ(b.hitCount(), branch ? 2 : 1);
        if (branchProbe) EXPECT_EQ(branchProbe->damage.size(), 1u);
        if (twig) scene->destroy(*twig);
        scene->destroy(*a.root);
        scene->destroy(b.object());
        step();
    }
}

// A struck rigid body gets a push along the shot.
TEST_F(BulletTest, StruckRigidBodyIsPushed) {
    eng::Object& crate = box("Crate", Vec3(0, 0, 40), Vec3(1, 1, 1));
    auto& rb = crate.addComponent<eng::Rigidbody>();
    rb.setUseGravity(false);
    rb.setMass(10.f);
    fire(Vec3(0));
    step(6);
    EXPECT_GT(rb.velocity().z, 1.f) << "3000 N over one 0.02 s step on 10 kg gives 6 m/s";
    EXPECT_NEAR(rb.velocity().z, 6.f, 1.f);
}

// A bullet processes at most HitCountMax hits in its life, nearest first; without DestroyWhenHit it is only
// marked once it reaches the limit.
TEST_F(BulletTest, HitCountMaxCapsTheHits) {
    struct Case {
        int max;
        int struck;
        bool destroyed;
    };
    const Case cases[] = {{10, 10, true}, {3, 3, true}, {20, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        std::vector<eng::Object*> boards;
        std::vector<ProbeReceiver*> probes;
        for (int i = 0; i < 15; ++i) {
            boards.push_back(&box("Board", Vec3(0, 0, 30.f + 2.f * float(i)), Vec3(2, 2, 0.1f)));
            probes.push_back(&boards.back()->addComponent<ProbeReceiver>());
        }
        Ovik_Bullet& b = fire(Vec3(0));
        b.DestroyWhenHit = false;
        b.HitCountMax = c.max;
        step(8);
        EXPECT_EQ(b.hitCount(), c.struck);
        EXPECT_EQ(b.isDestroyed(), c.destroyed);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(probes[size_t(i)]->damage.size(), i < c.struck ? 1u : 0u) << i;
        for (eng::Object* o : boards)
            scene->destroy(*o);
        scene->destroy(b.object());
        step();
    }
}

// A collider with a destroyer tag marks the bullet even when DestroyWhenHit is off; nothing later is struck.
TEST_F(BulletTest, DestroyerTagMarksTheBullet) {
    for (bool tagged : {true, false}) {
        SCOPED_TRACE(tagged);
        eng::Object& ground = box("Ground", Vec3(0, 0, 30), Vec3(4, 4, 0.2f), tagged ? "scene" : "Untagged");
        eng::Object& far = box("Far", Vec3(0, 0, 55), Vec3(4, 4, 0.2f));
        auto& farProbe = far.addComponent<ProbeReceiver>();
        Ovik_Bullet& b = fire(Vec3(0));
        b.DestroyWhenHit = false;
        step(8);
        EXPECT_EQ(b.isDestroyed(), tagged);
        EXPECT_EQ(farProbe.damage.size(), tagged ? 0u : 1u);
        scene->destroy(ground);
        scene->destroy(far);
        scene->destroy(b.object());
        step();
    }
}

// With the defaults a bullet is marked at its first hit and removed 2 s later, flying on meanwhile; without
// any hit it is removed 3 s after its start.
TEST_F(BulletTest, DestructionTiming) {
    struct Case {
        bool wall;
        int aliveAfter, goneAfter; // frames since firing
    };
    const Case cases[] = {{true, 100, 110}, {false, 145, 155}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wall);
        eng::Object* wall = c.wall ? &box("Wall", Vec3(0, 0, 60), Vec3(4, 4, 0.2f)) : nullptr;
        eng::Ref<eng::Object> bullet = &fire(Vec3(0)).object();
        step(6);
        const float z = bullet->transform().position().z;
        step(4);
        ASSERT_TRUE(bullet);
        EXPECT_GT(bullet->transform().position().z, z + 50.f) << "flies on while marked";
        step(c.aliveAfter - 10);
        EXPECT_TRUE(bullet);
        step(c.goneAfter - c.aliveAfter);
        EXPECT_FALSE(bullet);
        if (wall) scene->destroy(*wall);
        step();
    }
}

// Impact and trail effects: the handler's, with its lifetimes, or the bullet's own impact for 3 s; impacts
// face along the surface normal and stick to the collider when asked.
TEST_F(BulletTest, ImpactAndTrailEffects) {
    Animal a = animal(Vec3(0, 0, 50));
    a.handler->ParticleHit = "BulletTestSpark";
    a.handler->ParticleFlow = "BulletTestSpark";
    a.handler->ParticleLifeTime = 1.f;
    a.handler->ParticleParticleFlowLifeTime = 0.5f;
    Ovik_Bullet& b = fire(Vec3(0, 1, 0));
    step(6);
    std::vector<eng::Object*> sparks;
    for (auto& o : scene->objects())
        if (o->name() == "BulletTestSpark(Clone)" && !o->isDestroying()) sparks.push_back(o.get());
    ASSERT_EQ(sparks.size(), 2u);
    eng::Object* impact = sparks[0]->transform().parent() ? sparks[1] : sparks[0];
    eng::Object* trail = sparks[0]->transform().parent() ? sparks[0] : sparks[1];
    EXPECT_EQ(trail->transform().parent(), &b.transform()) << "the trail rides the bullet";
    EXPECT_NEAR(impact->transform().position().z, 49.7f, 1e-3f);
    EXPECT_LT(math::magnitude(impact->transform().forward() - Vec3(0, 0, -1)), 1e-3f)
        << "faces along the normal";
    eng::Ref<eng::Object> impactRef = impact, trailRef = trail;
    step(30);
    EXPECT_TRUE(impactRef);
    EXPECT_FALSE(trailRef);
    step(25);
    EXPECT_FALSE(impactRef);

    // No handler: the bullet's own impact, attached to the collider with ParticleSticky, for 3 s.
    eng::Object& wall = box("Wall", Vec3(0, 0, 30), Vec3(4, 4, 0.2f));
    Ovik_Bullet& own = fire(Vec3(0, 0, 0));
    own.ParticleHit = "BulletTestSpark";
    own.ParticleSticky = true;
    step(6);
    eng::Object* stuck = nullptr;
    for (eng::Transform* c : wall.transform().children())
        stuck = &c->object();
    ASSERT_NE(stuck, nullptr);
    EXPECT_EQ(stuck->name(), "BulletTestSpark(Clone)");
    eng::Ref<eng::Object> stuckRef = stuck;
    step(140);
    EXPECT_TRUE(stuckRef);
    step(15);
    EXPECT_FALSE(stuckRef);
}

// Every hit-test ray is drawn for 10 s when a debug line template is set, named after its length and
// direction.
TEST_F(BulletTest, DebugLinesShowTheHitTestRays) {
    Ovik_Bullet& b = fire(Vec3(0, 1, 0));
    b.lineRenderer = "BulletTestLaser";
    step();
    eng::Object* line = scene->find("laser 20 direction (0.0, 0.0, 1.0)");
    ASSERT_NE(line, nullptr);
    auto* lr = line->getComponent<eng::LineRenderer>();
    ASSERT_NE(lr, nullptr);
    ASSERT_EQ(lr->positions.size(), 2u);
    EXPECT_EQ(lr->positions[0], Vec3(0, 1, 0));
    EXPECT_LT(math::magnitude(lr->positions[1] - Vec3(0, 1, 20)), 1e-4f);
    EXPECT_NE(scene->find("laser 2 direction (0.0, 0.0, 1.0)"), nullptr) << "the first running test";
    eng::Ref<eng::Object> ref = line;
    step(495);
    EXPECT_TRUE(ref);
    step(10);
    EXPECT_FALSE(ref);
}

// A bullet without a rigid body neither moves nor tests hits, says so once, and is still removed.
TEST_F(BulletTest, WithoutARigidBodyNothingFlies) {
    eng::Object& wall = box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 0.2f));
    auto& probe = wall.addComponent<ProbeReceiver>();
    eng::Ref<eng::Object> bullet = &fire(Vec3(0), Vec3(0, 0, 1), false, "BulletTestBare").object();
    step(20);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->transform().position(), Vec3(0));
    EXPECT_TRUE(probe.damage.empty());
    EXPECT_EQ(eng::Log::count("has no rigid body"), 1);
    step(140);
    EXPECT_FALSE(bullet);
}

// Out-of-range tuning is logged and replaced by the default.
TEST_F(BulletTest, BadTuningFallsBackToDefaults) {
    Ovik_Bullet& b = fire(Vec3(0));
    b.MuzzleVelocity = std::nanf("");
    b.LifeTime = -1.f;
    step();
    EXPECT_TRUE(eng::Log::contains("MuzzleVelocity nan is out of range; using 790"));
    EXPECT_TRUE(eng::Log::contains("LifeTime -1 is out of range; using 3"));
    EXPECT_NEAR(math::magnitude(b.getComponent<eng::Rigidbody>()->velocity()), 790.f, 0.01f);
}
