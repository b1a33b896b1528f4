/*
 * Checks rockets, slugs, explosions, barrels and random sounds by spawning them in an empty scene
 * and stepping until they act. Effects are counted through the fixture's Spawned list. Objects
 * that destroy themselves are held by Ref, so a test can ask whether they are gone. The barrel
 * test needs a template that really pushes and damages, so this fixture adds one beside those that
 * only log.
 */
#include "ArsenalFixture.h"

#include "engine/physics/SphereCollider.h"
#include "game/arsenal/explosionForce.h"
#include "game/arsenal/explosive.h"
#include "game/arsenal/grenadierSlug.h"
#include "game/arsenal/playrandomsound.h"
#include "game/arsenal/rocket.h"

#include <set>

namespace {

using eng::Vec3;

class ProjectilesTest : public ArsenalFixture {
  protected:
    ProjectilesTest() {
        // A real blast for the barrels' chain.
        eng::Templates::add("TestBlast", [](eng::Object& o) {
            Spawned::all.push_back({"TestBlast", &o});
            o.addComponent<explosionForce>();
        });
    }

    eng::Object& loose(Vec3 at) {
        eng::Object& o = scene.createObject("Loose");
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize(Vec3(0.4f));
        // Without gravity, the velocity read later comes from the blast alone.
        o.addComponent<eng::Rigidbody>().setUseGravity(false);
        return o;
    }

    /// A flying body with a rocket or a slug on it at (x, 0, 0), and a wall `wallAt` metres ahead when above
    /// 0.
    template <class P> eng::Ref<eng::Object> projectile(float x, float wallAt) {
        // wall() always places its box at x = 0, so it is moved into the projectile's lane. The
        // 0.5 is half the default depth and keeps the near face at wallAt.
        if (wallAt > 0.f) wall(wallAt).transform().setPosition({x, 0, wallAt + 0.5f});
        eng::Object& o = scene.createObject("Projectile");
        o.transform().setPosition({x, 0, 0});
        o.addComponent<eng::SphereCollider>().setRadius(0.1f);
        auto& rb = o.addComponent<eng::Rigidbody>();
        rb.setUseGravity(false);
        // Sweeps the body along its path, so a fast one cannot skip past a contact between two
        // steps.
        rb.setContinuousCollision(true);
        auto& p = o.addComponent<P>();
        p.explosion = "TestExplosion";
        // Only the slug is given a speed; the rocket builds up its own. At 10 m/s the slug covers
        // the 3 m to the wall in about 0.3 s.
        if constexpr (std::is_same_v<P, grenadierSlug>) rb.setVelocity({0, 0, 10});
        return eng::Ref<eng::Object>(&o);
    }
};

TEST_F(ProjectilesTest, RocketsAndSlugsBurstAtTheFirstContactOrVanishQuietlyAfterFiveSeconds) {
    struct Case {
        const char* what;
        float wallAt; // 0: nothing to hit
        bool rocketKind;
    };
    const Case cases[] = {{"rocket into a wall", 3.f, true},
                          {"rocket into nothing", 0.f, true},
                          {"slug into a wall", 3.f, false},
                          {"slug into nothing", 0.f, false}};
    float x = 0.f;
    for (const Case& c : cases) {
        // Counts must cover this case alone, so the copies logged by the previous one are dropped.
        Spawned::all.clear();
        x += 10.f; // each case in a lane of its own
        auto ref = c.rocketKind ? projectile<rocket>(x, c.wallAt) : projectile<grenadierSlug>(x, c.wallAt);
        const float start = now();
        float gone = -1.f;
        Vec3 last{0};
        // Runs a second past the 5 s lifetime. If the projectile is still there at the end, gone
        // keeps -1 and the lifetime check fails. The position is saved before each step, because
        // it can no longer be read once the Ref is empty.
        while (now() < start + 6.f) {
            if (!ref) {
                gone = now() - start;
                break;
            }
            last = ref->transform().position();
            step();
        }
        if (c.wallAt > 0.f) {
            EXPECT_EQ(Spawned::count("TestExplosion"), 1) << c.what;
            EXPECT_LT(gone, 2.f) << c.what;
            // Guards back(), which must not be called on an empty list.
            if (Spawned::count("TestExplosion") == 1)
                EXPECT_NEAR(Spawned::all.back().second->transform().position().z, last.z, 1.f)
                    << c.what << ": where it met the wall";
        } else {
            EXPECT_EQ(Spawned::count("TestExplosion"), 0) << c.what;
            EXPECT_NEAR(gone, 5.f, 2 * kDt) << c.what;
        }
        if (c.rocketKind && c.wallAt == 0.f)
            EXPECT_GT(last.z, 20.f) << "the rocket accelerates along its nose";
    }
}

TEST_F(ProjectilesTest, AnExplosionsPushFallsOffWithDistanceAndLifts) {
    std::vector<eng::Object*> bodies;
    // The bodies lie at the same height as the blast, so a push straight outwards would have no
    // upward part: a positive v.y shows the added lift. They are listed from near to far because
    // the loop below compares each speed with the one before.
    for (float d : {1.f, 2.5f, 4.f})
        bodies.push_back(&loose({d, 0, 0}));
    eng::Object& e = scene.createObject("Explosion");
    e.addComponent<explosionForce>();
    // Long enough for the blast, which acts 0.2 s after it appears.
    seconds(0.3f);
    float previous = 1e9f;
    for (eng::Object* b : bodies) {
        const Vec3 v = b->getComponent<eng::Rigidbody>()->velocity();
        EXPECT_GT(v.x, 0.f) << "pushed away";
        EXPECT_GT(v.y, 0.f) << "and lifted";
        EXPECT_LT(eng::math::magnitude(v), previous) << "less the further out";
        previous = eng::math::magnitude(v);
    }
}

TEST_F(ProjectilesTest, ABarrelLeavesItsWreckAndBlastAndSetsOffItsNeighboursInAChain) {
    std::vector<eng::Ref<eng::Object>> barrels;
    // Barrels stand at x = 0, 3, 6 and 9, and the far one at 30, which is 21 m from the last. The
    // first takes two hits of 60 because one leaves it 40 of its 100. Only it is damaged by the
    // test, so the others can go only through blasts.
    for (int k = 0; k < 4; ++k) {
        eng::Object& b = scene.createObject("Barrel");
        b.transform().setPosition({3.f * float(k), 0, 0});
        b.addComponent<eng::BoxCollider>().setSize({0.6f, 1.f, 0.6f});
        auto& x = b.addComponent<explosive>();
        x.spawnobject = "TestBroken";
        x.explosion = "TestBlast";
        barrels.emplace_back(&b);
    }
    eng::Object& farOff = scene.createObject("FarBarrel");
    farOff.transform().setPosition({30.f, 0, 0});
    farOff.addComponent<eng::BoxCollider>().setSize({0.6f, 1.f, 0.6f});
    farOff.addComponent<explosive>();
    step();
    barrels[0]->sendMessage(kit::kDamage, 60.f);
    step(2);
    EXPECT_TRUE(barrels[0]) << "60 of 100";
    barrels[0]->sendMessage(kit::kDamage, 60.f);
    step(2);
    EXPECT_FALSE(barrels[0]);
    EXPECT_EQ(Spawned::count("TestBroken"), 1);
    EXPECT_EQ(Spawned::count("TestBlast"), 1);
    EXPECT_TRUE(barrels[1]) << "the blast comes 0.2 s later";
    // Each link waits 0.2 s for its blast, so the three remaining barrels need a little over 0.6
    // s.
    seconds(1.5f);
    for (auto& b : barrels)
        EXPECT_FALSE(b) << "each blast (150) sets off the next barrel 3 m on";
    EXPECT_EQ(Spawned::count("TestBroken"), 4);
    EXPECT_EQ(Spawned::count("TestBlast"), 4);
    EXPECT_FALSE(farOff.getComponent<explosive>()->spent()) << "out of reach";
}

TEST_F(ProjectilesTest, ARandomSoundIsNeverTheFirstAndPlaysOnceAtAVariedPitch) {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (const char* n : {"first", "second", "third"})
        clips.push_back(silence(n, 0.3f));
    std::set<std::string> chosen;
    for (int k = 0; k < 40; ++k) {
        eng::Object& o = scene.createObject("Emitter");
        auto& src = o.addComponent<eng::AudioSource>();
        src.setPlayOnAwake(false);
        // The assignment gives each emitter its own copy of the list, so reordering in one cannot
        // change which clip is first in the next.
        o.addComponent<playrandomsound>().Sounds = clips;
        step();
        ASSERT_TRUE(src.clip());
        chosen.insert(src.clip()->name);
        EXPECT_TRUE(src.isPlaying());
        EXPECT_GE(src.pitch(), 0.9f);
        EXPECT_LE(src.pitch(), 1.0f);
        scene.destroy(o);
    }
    // Equality checks both sides: "first" never turned up, and 40 draws were enough to hear each
    // of the other two.
    EXPECT_EQ(chosen, (std::set<std::string>{"second", "third"}));

    eng::Object& lonely = scene.createObject("OneSound");
    auto& src = lonely.addComponent<eng::AudioSource>();
    src.setPlayOnAwake(false);
    lonely.addComponent<playrandomsound>().Sounds = {clips[0]};
    step();
    EXPECT_FALSE(src.isPlaying()) << "one sound is a scene error: nothing to choose";
    // Looks at the last line logged, so nothing else may log between the step and this check.
    EXPECT_NE(eng::Log::lines().back().text.find("needs two sounds"), std::string::npos);
}

} // namespace
