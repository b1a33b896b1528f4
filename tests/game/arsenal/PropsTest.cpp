/*
 * Checks the loose props of the arsenal, from grenades, crates and explosions to spent cases,
 * practice dummies and timed removal. A test builds its objects in the fixture's scene, sends
 * damage as a message or calls a contact handler directly, then moves the clock with step() for
 * frames or seconds() for longer waits. Results are read from rigidbody velocities, from
 * DamageProbe's list of hits and from Spawned::all, the shared list of spawned templates. An
 * eng::Ref taken beforehand turns false once its object is destroyed, which is how removal is
 * observed.
 */
#include "ArsenalFixture.h"

#include "engine/physics/Collision.h"
#include "engine/physics/ControllerHit.h"
#include "game/arsenal/ImpactAudio.h"
#include "game/arsenal/PracticeDummy.h"
#include "game/arsenal/crate.h"
#include "game/arsenal/explosionForce.h"
#include "game/arsenal/grenade.h"
#include "game/arsenal/pushbodies.h"
#include "game/arsenal/shell.h"
#include "game/arsenal/waitAndDestroy.h"

namespace {

using eng::Vec3;

class PropsTest : public ArsenalFixture {
  protected:
    // Gravity is off, so a velocity read later comes from the push under test and not from
    // falling.
    eng::Object& body(Vec3 at, const std::string& name = "Body") {
        eng::Object& o = scene.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(Vec3(0.5f));
        auto& rb = o.addComponent<eng::Rigidbody>();
        rb.setUseGravity(false);
        return o;
    }
};

TEST_F(PropsTest, AGrenadeGoesOffAtItsFuseOrWhenDamageUsesItUp) {
    struct Case {
        float damage;
        float goesOffBy; // seconds after the throw
    };
    float x = 0.f;
    // The first case uses the grenade up with 60 damage and must explode on the next frame. The
    // second deals 30, which it survives, so the fuse has to end it.
    for (const Case c : {Case{60.f, 0.05f}, Case{30.f, 2.05f}}) {
        // The list outlives a pass of the loop, so without this the second case would start with a
        // count of 1.
        Spawned::all.clear();
        eng::Object& g = scene.createObject("Grenade");
        g.transform().setPosition({x += 5.f, 1, 0});
        g.addComponent<grenade>().explosion = "TestExplosion";
        eng::Ref<eng::Object> ref(&g);
        step();
        g.sendMessageUpwards(kit::kDamage, c.damage);
        step();
        if (c.goesOffBy > 1.f) {
            EXPECT_EQ(Spawned::count("TestExplosion"), 0) << c.damage;
            // Two frames have already run, so this wait ends at 1.95 s plus one frame and the next
            // at 2.15 s plus one frame; the fuse must end between them.
            seconds(c.goesOffBy - 0.1f - kDt);
            EXPECT_EQ(Spawned::count("TestExplosion"), 0) << "the fuse is still burning";
            seconds(0.2f);
        }
        EXPECT_EQ(Spawned::count("TestExplosion"), 1) << c.damage;
        step(3);
        EXPECT_EQ(Spawned::count("TestExplosion"), 1) << "once";
        EXPECT_FALSE(ref);
        EXPECT_NEAR(Spawned::all.back().second->transform().position().y, 1.1f, 1e-4f) << "raised 0.1 m";
    }
}

TEST_F(PropsTest, ACrateBreaksOnTheFrameAfterItsHitpointsRunOutAndShovesItsNeighbours) {
    eng::Object& c = scene.createObject("Crate");
    c.addComponent<eng::BoxCollider>().setSize(Vec3(1));
    auto& cr = c.addComponent<crate>();
    cr.spawnobject = "TestBroken";
    // The boxes are 0.5 m wide, so the near one starts 1.75 m from the crate's centre and the far
    // one 3.75 m, on either side of the 3 m reach.
    eng::Object& near = body({2.f, 0, 0}, "Near");
    eng::Object& far = body({4.f, 0, 0}, "Far");
    eng::Ref<eng::Object> ref(&c);
    step();
    c.sendMessage(kit::kDamage, 40.f);
    step();
    EXPECT_TRUE(ref) << "60 left";
    c.sendMessage(kit::kDamage, 60.f);
    EXPECT_TRUE(ref) << "breaks in its own frame";
    step();
    EXPECT_EQ(Spawned::count("TestBroken"), 1);
    step();
    EXPECT_FALSE(ref);
    EXPECT_GT(near.getComponent<eng::Rigidbody>()->velocity().x, 0.f) << "within 3 m: pushed away";
    EXPECT_FLOAT_EQ(far.getComponent<eng::Rigidbody>()->velocity().x, 0.f);
}

TEST_F(PropsTest, AnExplosionHurtsEveryColliderInReachAfterAFifthOfASecond) {
    struct Target {
        Vec3 at;
        int colliders;
        int hits;
    };
    // Damage is dealt per collider, not per object: the target at 4 m takes one hit, the one at
    // 5.5 m is out of reach, and the one at 3 m takes two because both of its child colliders pass
    // their damage up to the probe on the parent.
    const Target targets[] = {{{4.f, 0, 0}, 1, 1}, {{0, 0, 5.5f}, 1, 0}, {{-3.f, 0, 0}, 2, 2}};
    std::vector<DamageProbe*> probes;
    std::vector<eng::Rigidbody*> bodies;
    for (const Target& t : targets) {
        eng::Object& o = scene.createObject("Target");
        o.transform().setPosition(t.at);
        if (t.colliders == 1) o.addComponent<eng::BoxCollider>().setSize(Vec3(0.2f));
        for (int k = 0; k < t.colliders && t.colliders > 1; ++k) {
            eng::Object& part = scene.createObject("Part", &o);
            part.transform().setLocalPosition({0, 0.3f * float(k), 0});
            part.addComponent<eng::BoxCollider>().setSize(Vec3(0.2f));
        }
        auto& rb = o.addComponent<eng::Rigidbody>();
        rb.setUseGravity(false);
        bodies.push_back(&rb);
        probes.push_back(&o.addComponent<DamageProbe>());
    }
    eng::Object& e = scene.createObject("Explosion");
    auto& blast = e.addComponent<explosionForce>();
    eng::Ref<eng::Object> ref(&e);
    seconds(0.16f);
    for (auto* p : probes)
        EXPECT_TRUE(p->hits.empty()) << "not yet";
    seconds(0.1f);
    for (size_t i = 0; i < probes.size(); ++i) {
        EXPECT_EQ(int(probes[i]->hits.size()), targets[i].hits) << i;
        for (float h : probes[i]->hits)
            EXPECT_FLOAT_EQ(h, blast.damage) << "no falloff";
    }
    step();
    EXPECT_GT(bodies[0]->velocity().x, 0.f);
    EXPECT_FLOAT_EQ(bodies[1]->velocity().z, 0.f);
    seconds(6.f);
    EXPECT_FALSE(ref) << "gone after 6 s";
}

TEST_F(PropsTest, ImpactSoundsNeverRepeatTheClipJustPlayed) {
    eng::Object& o = scene.createObject("Prop");
    auto& src = o.addComponent<eng::AudioSource>();
    src.setPlayOnAwake(false);
    auto& ia = o.addComponent<ImpactAudio>();
    ia.impactscale = 1.f;
    ia.impactSounds = {silence("a", 0.1f), silence("b", 0.1f), silence("c", 0.1f)};
    step();
    eng::Collision slow, fast;
    slow.relativeVelocity = {0.5f, 0, 0};
    fast.relativeVelocity = {3.f, 0, 0};
    ia.onContactEnter(slow);
    EXPECT_FALSE(src.isPlaying()) << "below the impact scale";
    std::string last;
    // Twelve rounds make a lucky pass unlikely: a plain random pick among three clips would avoid
    // a repeat in all eleven real comparisons about 1% of the time. The first round compares with
    // an empty name.
    for (int k = 0; k < 12; ++k) {
        ia.onContactEnter(fast);
        ASSERT_TRUE(src.isPlaying());
        const std::string now = src.clip()->name;
        EXPECT_NE(now, last) << "round " << k;
        EXPECT_EQ(ia.impactSounds[0]->name, now) << "the clip just played waits in slot 0";
        const std::string playing = now;
        ia.onContactEnter(fast); // while it still sounds: nothing new
        EXPECT_EQ(src.clip()->name, playing);
        // Contacts are ignored while a clip sounds, so the source has to stop before the next
        // round can pick one.
        src.stop();
        last = now;
    }
}

TEST_F(PropsTest, ACaseSettlesOnItsLayerAndGoesAfterItsTime) {
    eng::Object& o = scene.createObject("Case");
    auto& src = o.addComponent<eng::AudioSource>();
    src.setPlayOnAwake(false);
    auto& s = o.addComponent<shell>();
    s.myAudioSource = &src;
    s.shellsounds = {silence("clink", 0.1f)};
    // The mask has the single bit 9 set, and the case must turn that into layer number 9.
    s.desiredmask = 1u << 9;
    eng::Ref<eng::Object> ref(&o);
    step();
    s.onContactEnter(eng::Collision{});
    EXPECT_EQ(o.layer(), 9);
    EXPECT_TRUE(src.isPlaying());
    seconds(2.1f);
    EXPECT_FALSE(ref);
}

TEST_F(PropsTest, APracticeDummyFallsWhenHurtAndStandsUpAgain) {
    eng::Object& o = scene.createObject("Dummy");
    auto& d = o.addComponent<PracticeDummy>();
    step();
    // 100 damage leaves the dummy standing and 160 in all brings it down, so its starting health
    // lies above 100 and at most at 160.
    o.sendMessage(kit::kDamage, 100.f);
    EXPECT_FALSE(d.down());
    o.sendMessage(kit::kDamage, 60.f);
    EXPECT_TRUE(d.down());
    seconds(1.f);
    EXPECT_GT(eng::math::angle(o.transform().rotation(), eng::math::identity()), 60.f) << "lying down";
    seconds(d.standUpAfter + 1.5f);
    EXPECT_FALSE(d.down());
    EXPECT_FLOAT_EQ(d.health, d.maxhealth);
    EXPECT_LT(eng::math::angle(o.transform().rotation(), eng::math::identity()), 1.f);
    EXPECT_EQ(d.falls, 1);
}

TEST_F(PropsTest, ThePlayerPushesLooseBodiesButNotWhatItStandsOn) {
    struct Case {
        eng::Vec3 move;
        eng::Vec3 velocity;
    };
    // The body gets twice the horizontal part of the move: 1 becomes 2, and (0, 0.5, -0.866)
    // becomes -1.732 along z with the upward part dropped. A move with -0.8 in y points down at
    // the body underfoot, which must stay at rest.
    const Case cases[] = {
        {{1, 0, 0}, {2, 0, 0}}, {{0.6f, -0.8f, 0}, {0, 0, 0}}, {{0, 0.5f, -0.866f}, {0, 0, -1.732f}}};
    for (const Case& c : cases) {
        // No frame runs in this test, so bodies left at the same spot by earlier cases can't push
        // each other apart.
        eng::Object& o = body({0, 0, 0});
        auto& rb = *o.getComponent<eng::Rigidbody>();
        eng::Object& p = scene.createObject("Player");
        auto& push = p.addComponent<pushbodies>();
        eng::ControllerHit hit;
        hit.rigidbody = &rb;
        hit.moveDirection = c.move;
        push.onControllerHit(hit);
        EXPECT_NEAR(eng::math::magnitude(rb.velocity() - c.velocity), 0.f, 1e-4f)
            << c.move.x << "," << c.move.y;
        auto& fixed = *body({0, 0, 3}).getComponent<eng::Rigidbody>();
        fixed.setKinematic(true);
        hit.rigidbody = &fixed;
        push.onControllerHit(hit);
        EXPECT_NEAR(eng::math::magnitude(fixed.velocity()), 0.f, 1e-4f) << "kinematic bodies stay put";
    }
}

TEST_F(PropsTest, TimedRemoval) {
    scene.beginBuild();
    eng::Object& o = scene.createObject("Effect");
    o.addComponent<waitAndDestroy>().waitTime = 1.f;
    scene.endBuild();
    eng::Ref<eng::Object> ref(&o);
    // The checks at 0.9 s and 1.1 s bracket the 1 s wait.
    seconds(0.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

} // namespace
