/*
 * Checks how a bullet hit turns into damage, death, labels, counters, sounds and wound effects, by
 * handing made-up hits straight to the handlers instead of flying a bullet. The fixture builds an
 * animal with tagged zones and the handler under test, which passes damage on to DamageManager; a
 * step between building and shooting lets the handler find that health. Spawned copies are
 * recorded in static lists, and the game's counters are static too. Both outlive a scene reset, so
 * tests that loop over cases clear those they check before each case.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/Hit_Body.h"
#include "game/wildlife/Hit_Head.h"
#include "game/wildlife/Hit_Normal.h"
#include "game/wildlife/Hit_Wound.h"
#include "game/wildlife/Ovik_Bullet.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

/// Copies of the test templates, in spawn order.
struct HitSpawns {
    // The Refs don't keep objects alive: an entry turns false when its object is destroyed but
    // stays in the list. Sizes therefore count spawns, not survivors.
    static inline std::vector<eng::Ref<eng::Object>> bodies, labels, decays;
    static void clear() {
        bodies.clear();
        labels.clear();
        decays.clear();
    }
};

// Plain pointers into the current scene, which owns the objects. They dangle after fresh() or once
// a dead root is removed, so tests that wait for a removal hold a Ref instead. The health stays
// null for targets built without it.
struct TestAnimal {
    eng::Object* root = nullptr;
    DamageManager* health = nullptr;
    Ovik_BulletHiter* handler = nullptr;
    eng::Object* zone(const std::string& tag) const {
        // Looks at direct children only and gives null for an unknown tag. shoot() dereferences
        // the result, so its tag must be one that makeAnimal creates.
        for (auto* c : root->transform().children())
            if (c->object().tag() == tag) return &c->object();
        return nullptr;
    }
};

class HitFixture : public HeadlessFixture {
  protected:
    static constexpr float kDt = 1.f / 60.f;
    // The order matters: a death with suffix n leaves entry n, so suffix 1 gives
    // "TestCarcass1(Clone)".
    static inline const std::vector<std::string> kBodies = {"TestCarcass0", "TestCarcass1", "TestCarcass2"};

    HitFixture() : HeadlessFixture(kDt) {
        usePhysicsDefaults();
        useMemoryStore();
        // A fixed seed makes the random choice of a body repeat from run to run.
        eng::Random::seed(7);
        HitSpawns::clear();
        for (const auto& name : kBodies)
            eng::Templates::add(name, [](eng::Object& o) {
                o.setTag("DeerRagdoll");
                HitSpawns::bodies.emplace_back(&o);
            });
        for (const char* name : {"TestLabelHead", "TestLabelHeart", "TestLabelLungs", "TestLabelBody"})
            eng::Templates::add(name, [](eng::Object& o) { HitSpawns::labels.emplace_back(&o); });
        eng::Templates::add("TestDecay", [](eng::Object& o) { HitSpawns::decays.emplace_back(&o); });
    }
    ~HitFixture() override {
        // The time scale is global, and a test that leaves it at another value would change the
        // timing of the next one.
        eng::Time::setTimeScale(1.f);
        HitSpawns::clear();
    }

    void seconds(float s) { step(int(s / kDt + 0.5f)); }

    /// A level manager that exists in the scene but never runs (its object is inactive).
    void addLevelManager() {
        eng::Object& o = s->createObject("LevelManager");
        // Switched off before the component is added, so GameManager isn't added to an active
        // object.
        o.setActive(false);
        o.addComponent<GameManager>();
    }

    /// An animal root with a parked DeerMovement (so the level counts it), health, a handler and tagged
    /// zones.
    template <class Handler>
    TestAnimal makeAnimal(const std::string& name = "Dear(Clone)", bool animal = true, bool health = true) {
        TestAnimal a;
        // Nothing wakes until endBuild, so the components first run with their fields set and all
        // the zones present.
        s->beginBuild();
        a.root = &s->createObject(name);
        // Away from the origin and turned, so that a body or label left at the default place or
        // rotation would fail the checks.
        a.root->transform().setPosition(eng::Vec3(3, 0, 20));
        a.root->transform().setEulerAngles(eng::Vec3(0, 90, 0));
        if (animal) a.root->addComponent<DeerMovement>().setEnabled(false);
        if (health) {
            a.health = &a.root->addComponent<DamageManager>();
            a.health->deadbody = kBodies;
        }
        // Stored through the base class. A test that casts it back must name the same type it gave
        // makeAnimal.
        a.handler = &a.root->addComponent<Handler>();
        for (const char* tag : {"head", "body", "FrontLeg", "BackLeg", "Heart", "Lungs", "DearBody"}) {
            eng::Object& z = s->createObject(std::string("Zone_") + tag, a.root);
            z.setTag(tag);
            // The zones stay at height 0 and reach only 0.15 up, while shots normally pass at
            // height 1. A plain "body" hit therefore has no organ on its line; the trunk test
            // moves the zones to get one.
            z.addComponent<eng::BoxCollider>().setSize(eng::Vec3(0.3f));
        }
        s->endBuild();
        return a;
    }

    /// A bullet that only carries its numbers: its own behaviour is switched off before it wakes.
    Ovik_Bullet& makeBullet(int damage = 10, const eng::Vec3& from = eng::Vec3(3, 1, 0)) {
        s->beginBuild();
        eng::Object& o = s->createObject("Bullet");
        o.transform().setPosition(from);
        auto& b = o.addComponent<Ovik_Bullet>();
        b.setEnabled(false);
        s->endBuild();
        b.Damage = damage;
        b.HitForce = 3000;
        // Matches the object's position, so the bullet gives one consistent origin for the shot.
        b.pointShoot = from;
        return b;
    }

    // Fills a hit by hand, with no ray cast. The distance is always 1, whatever the geometry, and
    // the point needn't lie on the zone's box.
    static eng::RaycastHit hitOn(eng::Object& zone, const eng::Vec3& point) {
        eng::RaycastHit h;
        h.point = point;
        h.collider = zone.getComponent<eng::Collider>();
        h.transform = &zone.transform();
        h.distance = 1.f;
        return h;
    }

    /// One hit by a fresh bullet of `damage` on the zone tagged `tag`.
    void shoot(TestAnimal& a, const std::string& tag, int damage = 10) {
        // A new bullet for each shot, because a handler may remove the bullet's behaviour at the
        // end of the frame.
        Ovik_Bullet& b = makeBullet(damage);
        a.handler->OnHit(hitOn(*a.zone(tag), eng::Vec3(3, 1, 20)), b);
    }

    static std::shared_ptr<eng::AudioClip> tone(const std::string& name) {
        return eng::AudioClip::fromFloat(name, std::vector<float>(4000, 0.1f), 1, 8000);
    }

    /// A new empty scene; statics and the store stay as they are.
    void fresh() { s = &engine.resetScene(); }

    eng::Scene* s = &engine.scene();
};

// --- Damage and death ---

TEST_F(HitFixture, ApplyDamageTakesHealthAndDiesAtZero) {
    struct Case {
        int hp;
        int damage;
        int hpAfter;
        bool dies;
    };
    // Health has no lower clamp either: 100 - 150 is kept as -50. The guard looks at the health
    // before the hit, so 0 and -5 stay unchanged and the animal isn't killed by this call.
    const Case cases[] = {
        {100, 10, 90, false}, {100, 100, 0, true},    {100, 150, -50, true},
        {100, 0, 100, false}, {100, -50, 150, false}, // no upper clamp
        {1, 1, 0, true},      {0, 10, 0, false},      // already dying: nothing changes
        {-5, 10, -5, false},
    };
    for (const auto& c : cases) {
        fresh();
        HitSpawns::clear();
        addLevelManager();
        GameManager::deers = 3;
        TestAnimal a = makeAnimal<Hit_Body>();
        a.health->hp = c.hp;
        // No frame runs between setting the health and this call. Otherwise the per-frame check
        // would kill the animals that start at 0 or -5 and hide what ApplyDamage itself does.
        a.health->ApplyDamage(c.damage, eng::Vec3(0, 0, 3000), 20.f, 1);
        EXPECT_EQ(a.health->hp, c.hpAfter) << c.hp << " - " << c.damage;
        EXPECT_EQ(a.root->activeSelf(), !c.dies) << c.hp << " - " << c.damage;
        EXPECT_EQ(GameManager::deers, c.dies ? 2 : 3) << c.hp << " - " << c.damage;
        ASSERT_EQ(HitSpawns::bodies.size(), c.dies ? 1u : 0u) << c.hp << " - " << c.damage;
        if (c.dies) EXPECT_EQ(HitSpawns::bodies[0]->name(), "TestCarcass1(Clone)");
    }
}

TEST_F(HitFixture, DeathHidesTheAnimalCountsItOffAndLeavesTheBodyInItsPlace) {
    addLevelManager();
    GameManager::deers = 2;
    TestAnimal a = makeAnimal<Hit_Body>();
    eng::Ref<eng::Object> root(a.root);
    const eng::Vec3 pos = a.root->transform().position();
    const eng::Quat rot = a.root->transform().rotation();

    a.health->Dead(2);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(GameManager::deers, 1);
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    eng::Object& body = *HitSpawns::bodies[0];
    EXPECT_EQ(body.name(), "TestCarcass2(Clone)");
    EXPECT_EQ(body.tag(), "DeerRagdoll");
    EXPECT_NEAR(glm::distance(body.transform().position(), pos), 0.f, 1e-4f);
    EXPECT_NEAR(eng::math::angle(body.transform().rotation(), rot), 0.f, 0.1f);

    // The hidden root still exists for about a second, so a later call can reach it. Without a
    // guard the count would drop to 0 and a second carcass would appear.
    a.health->Dead(0); // a second death does nothing
    EXPECT_EQ(GameManager::deers, 1);
    EXPECT_EQ(HitSpawns::bodies.size(), 1u);

    // The waits end 0.9 s and 1.1 s after the death, on either side of the root's removal. The
    // carcass is a separate object and outlasts it.
    seconds(0.9f);
    EXPECT_TRUE(root);
    seconds(0.2f);
    EXPECT_FALSE(root);
    EXPECT_TRUE(HitSpawns::bodies[0]);
}

TEST_F(HitFixture, MissingDeadBodyStillCountsTheAnimalOff) {
    struct Case {
        int suffix;
        size_t bodies;
    };
    // The level counted the animal when it spawned; leaving it counted would make the level unwinnable.
    const Case cases[] = {{-1, 3}, {3, 3}, {7, 3}, {0, 0}};
    for (const auto& c : cases) {
        fresh();
        HitSpawns::clear();
        eng::Log::clear();
        addLevelManager();
        GameManager::deers = 1;
        TestAnimal a = makeAnimal<Hit_Body>();
        a.health->deadbody.resize(c.bodies);
        eng::Ref<eng::Object> root(a.root);
        a.health->Dead(c.suffix);
        EXPECT_FALSE(a.root->activeSelf()) << c.suffix;
        EXPECT_EQ(GameManager::deers, 0) << c.suffix;
        EXPECT_TRUE(HitSpawns::bodies.empty()) << c.suffix;
        EXPECT_TRUE(eng::Log::contains("has no dead body")) << c.suffix;
        // Longer than the second or so after which a root that left a body is removed.
        seconds(1.5f);
        EXPECT_TRUE(root) << c.suffix; // a scene error: kept, not removed
    }
}

TEST_F(HitFixture, OnlyCountedAnimalsInALevelChangeTheCount) {
    struct Case {
        bool levelManager;
        bool animal; // carries DeerMovement, as everything the level counts does
        int deersAfter;
    };
    // The count drops from 5 to 4 only when both conditions hold. Each other row takes one of them
    // away.
    const Case cases[] = {{true, true, 4}, {false, true, 5}, {true, false, 5}};
    for (const auto& c : cases) {
        fresh();
        HitSpawns::clear();
        if (c.levelManager) addLevelManager();
        GameManager::deers = 5;
        TestAnimal a = makeAnimal<Hit_Body>("Target", c.animal);
        a.health->ApplyDamage(100, eng::Vec3(0), 0.f, 0);
        // Being counted makes no difference to the death itself: the animal is hidden and leaves a
        // body in every row.
        EXPECT_FALSE(a.root->activeSelf());
        EXPECT_EQ(GameManager::deers, c.deersAfter) << c.levelManager << c.animal;
        EXPECT_EQ(HitSpawns::bodies.size(), 1u);
    }
}

TEST_F(HitFixture, HealthSetToZeroKillsOnTheNextFrameWithARandomBody) {
    addLevelManager();
    GameManager::deers = 3;
    TestAnimal a = makeAnimal<Hit_Body>();
    step();
    // Writing the health directly bypasses ApplyDamage, so nothing happens until the next frame's
    // check. Writing it twice must still give a single death.
    a.health->hp = 0;
    a.health->hp = 0;
    EXPECT_TRUE(a.root->activeSelf());
    EXPECT_TRUE(HitSpawns::bodies.empty());
    step();
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(GameManager::deers, 2);
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    // The health stays at zero, so a check that fired again on these frames would lower the count
    // and spawn more bodies.
    step(10);
    EXPECT_EQ(GameManager::deers, 2);
    EXPECT_EQ(HitSpawns::bodies.size(), 1u);

    // Over many animals every body of the list turns up.
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) {
        TestAnimal b = makeAnimal<Hit_Body>();
        // A value below zero triggers the same check as zero itself.
        b.health->hp = -3;
        step();
        ASSERT_FALSE(b.root->activeSelf());
        seen.insert(HitSpawns::bodies.back()->name());
    }
    // With even odds, the chance that 40 draws miss one of three bodies is about 3 x (2/3)^40,
    // well under one in a million. The fixed seed makes the outcome repeatable.
    EXPECT_EQ(seen.size(), 3u);
}

// --- Hit_Body ---

TEST_F(HitFixture, BodyHandlerTakesTheFirstBulletOnly) {
    TestAnimal a = makeAnimal<Hit_Body>();
    step();
    shoot(a, "body");
    EXPECT_EQ(a.health->hp, 90);
    shoot(a, "body");
    // Chosen to be fatal: if the gate let this through, 90 - 100 would kill the animal and the
    // checks below would fail.
    shoot(a, "head", 100);
    EXPECT_EQ(a.health->hp, 90);
    EXPECT_TRUE(a.root->activeSelf());
    // The flag reads the other way round from its name: it is true while the handler can still
    // take a hit and false once it has taken one.
    EXPECT_FALSE(static_cast<Hit_Body*>(a.handler)->OnlyOnce);
    EXPECT_EQ(GUIManager::headShotCount, 0);
    EXPECT_TRUE(HitSpawns::labels.empty());
}

TEST_F(HitFixture, BodyHandlerShowsOneLabelByZone) {
    struct Case {
        const char* tag;
        const char* label; // null: no label
        const char* line;
        int head, lungs, heart;
    };
    // "body" and "DearBody" are separate tags. Only the second brings a label, and even that
    // raises no counter.
    const Case cases[] = {
        {"head", "TestLabelHead(Clone)", "Head Shoot", 1, 0, 0},
        {"Heart", "TestLabelHeart(Clone)", "Heart Shoot", 0, 0, 1},
        {"Lungs", "TestLabelLungs(Clone)", "Lungs Shoot", 0, 1, 0},
        {"DearBody", "TestLabelBody(Clone)", "Body Shoot", 0, 0, 0},
        {"body", nullptr, nullptr, 0, 0, 0},
        {"FrontLeg", nullptr, nullptr, 0, 0, 0},
        {"BackLeg", nullptr, nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        fresh();
        HitSpawns::clear();
        eng::Log::clear();
        eng::Statics::resetAll();
        TestAnimal a = makeAnimal<Hit_Body>();
        auto& h = static_cast<Hit_Body&>(*a.handler);
        h.headShotCanvas = "TestLabelHead";
        h.heartShotCanvas = "TestLabelHeart";
        h.lungsShotCanvas = "TestLabelLungs";
        h.dearBodyCanvas = "TestLabelBody";
        step();
        shoot(a, c.tag);
        EXPECT_EQ(a.health->hp, 90) << c.tag; // every zone deals the damage
        ASSERT_EQ(HitSpawns::labels.size(), c.label ? 1u : 0u) << c.tag;
        if (c.label) {
            eng::Object& label = *HitSpawns::labels[0];
            EXPECT_EQ(label.name(), c.label);
            // The label appears at the hit point but takes its rotation from the animal's root.
            EXPECT_NEAR(glm::distance(label.transform().position(), eng::Vec3(3, 1, 20)), 0.f, 1e-4f);
            EXPECT_NEAR(eng::math::angle(label.transform().rotation(), a.root->transform().rotation()), 0.f,
                        0.1f);
            EXPECT_TRUE(eng::Log::contains(c.line));
        }
        // This flag records that a label was shown, not that a hit was taken, so it stays false
        // for the zones without one.
        EXPECT_EQ(h.once, c.label != nullptr) << c.tag;
        EXPECT_EQ(GUIManager::headShotCount, c.head) << c.tag;
        EXPECT_EQ(GUIManager::lungsShotCount, c.lungs) << c.tag;
        EXPECT_EQ(GUIManager::heartShotCount, c.heart) << c.tag;
    }
}

TEST_F(HitFixture, BodyHandlerNeverShowsASecondLabel) {
    TestAnimal a = makeAnimal<Hit_Body>();
    auto& h = static_cast<Hit_Body&>(*a.handler);
    h.headShotCanvas = "TestLabelHead";
    step();
    shoot(a, "head");
    h.OnlyOnce = true; // even with the gate open again, the label flag holds
    shoot(a, "head");
    EXPECT_EQ(HitSpawns::labels.size(), 1u);
    EXPECT_EQ(GUIManager::headShotCount, 1);
    // 100 - 2 x 10 = 80 proves that the second hit got through, so it was the label flag that held
    // back the label and the count.
    EXPECT_EQ(a.health->hp, 80);
}

TEST_F(HitFixture, BodyHandlerKillsWithOneStrongBulletAndStillReacts) {
    addLevelManager();
    GameManager::deers = 1;
    TestAnimal a = makeAnimal<Hit_Body>();
    auto& h = static_cast<Hit_Body&>(*a.handler);
    h.headShotCanvas = "TestLabelHead";
    h.Suffix = 1;
    h.DecayFX = "TestDecay";
    a.handler->Sounds = {tone("thud")};
    step();
    Ovik_Bullet& bullet = makeBullet(100);
    // The behaviour and its object are watched separately, because only the first is removed.
    eng::Ref<Ovik_Bullet> bulletRef(bullet);
    eng::Ref<eng::Object> bulletObject(bullet.object());
    // 100 damage against 100 health kills the animal inside this call. The label, wound effect and
    // sound must still appear although the root is already hidden.
    a.handler->OnHit(hitOn(*a.zone("head"), eng::Vec3(3, 1, 20)), bullet);

    EXPECT_EQ(a.health->hp, 0);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(GameManager::deers, 0);
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    EXPECT_EQ(HitSpawns::bodies[0]->name(), "TestCarcass1(Clone)");
    EXPECT_EQ(HitSpawns::labels.size(), 1u);
    EXPECT_EQ(HitSpawns::decays.size(), 1u);
    EXPECT_NE(s->find("ImpactSound"), nullptr);
    EXPECT_TRUE(bulletRef); // the bullet behaviour goes at the end of the frame, its object stays
    step();
    EXPECT_FALSE(bulletRef);
    EXPECT_TRUE(bulletObject);
}

TEST_F(HitFixture, HandlersWithoutHealthStillReact) {
    TestAnimal a = makeAnimal<Hit_Body>("Crate", false, false);
    auto& h = static_cast<Hit_Body&>(*a.handler);
    h.headShotCanvas = "TestLabelHead";
    step();
    EXPECT_FALSE(h.damageManage);
    shoot(a, "head", 1000);
    EXPECT_TRUE(a.root->activeSelf());
    EXPECT_EQ(HitSpawns::labels.size(), 1u);
    EXPECT_NE(s->find("ImpactSound"), nullptr);

    // Hit_Head raises the head count only when it has health to damage, so the count stays at the
    // 1 left by the body handler above.
    TestAnimal b = makeAnimal<Hit_Head>("Crate2", false, false);
    step();
    shoot(b, "head", 1000);
    EXPECT_EQ(GUIManager::headShotCount, 1); // only the body handler's label counted
    EXPECT_TRUE(b.root->activeSelf());
}

TEST_F(HitFixture, HandlersFindHealthOnTheirRootObject) {
    TestAnimal a = makeAnimal<Hit_Body>();
    eng::Object& other = s->createObject("Other");
    // A decoy: a handler that took just any health in the scene, rather than the one on its own
    // root, could pick this one.
    auto& otherHealth = other.addComponent<DamageManager>();
    auto& h = static_cast<Hit_Body&>(*a.handler);
    EXPECT_EQ(h.RootObject.get(), a.root);
    step();
    EXPECT_EQ(h.damageManage.get(), a.health);

    // Set in the scene, the reference wins.
    TestAnimal b = makeAnimal<Hit_Head>();
    // Set before the first frame, when the handler looks for its health. The search must leave a
    // reference that is already there alone.
    static_cast<Hit_Head&>(*b.handler).damageManage = &otherHealth;
    step();
    shoot(b, "head", 30);
    EXPECT_EQ(otherHealth.hp, 70);
    EXPECT_EQ(b.health->hp, 100);
}

// --- Hit_Head ---

TEST_F(HitFixture, HeadHandlerDamagesAndCountsEveryHit) {
    addLevelManager();
    GameManager::deers = 4;
    TestAnimal a = makeAnimal<Hit_Head>();
    step();
    for (int i = 1; i <= 3; ++i) {
        // This handler doesn't look at the zone: "body" hits raise the head count too. Three hits
        // of 30 leave 10, so the fourth, on the head, is the fatal one.
        shoot(a, "body", 30);
        EXPECT_EQ(GUIManager::headShotCount, i);
    }
    EXPECT_EQ(a.health->hp, 10);
    EXPECT_TRUE(eng::Log::contains("body"));
    EXPECT_TRUE(eng::Log::contains("3"));
    shoot(a, "head", 30);
    EXPECT_EQ(GUIManager::headShotCount, 4);
    EXPECT_FALSE(a.root->activeSelf());
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    EXPECT_EQ(HitSpawns::bodies[0]->name(), "TestCarcass2(Clone)"); // the default Suffix 2
    EXPECT_EQ(GameManager::deers, 3);
    // A dead animal takes no more damage, but the head count still rises: the handler has no gate.
    shoot(a, "head", 30);
    EXPECT_EQ(GUIManager::headShotCount, 5);
    EXPECT_EQ(GameManager::deers, 3);
}

TEST_F(HitFixture, DamageMultiplierTruncatesTowardsZero) {
    struct Case {
        float mult;
        int damage;
        int hpAfter;
    };
    // The product loses its fraction before it is subtracted: 15 x 1.5 = 22.5 takes 22 and leaves
    // 78, and 0.99 takes nothing. For -7.5, rounding down would give 108 instead of 107. NaN and
    // infinity must do no damage, since converting them to int is undefined in C++.
    const Case cases[] = {
        {1.f, 10, 90},
        {1.5f, 15, 78},
        {0.99f, 1, 100},
        {2.f, 50, 0},
        {-0.5f, 15, 107}, // -7.5 heals 7
        {std::numeric_limits<float>::quiet_NaN(), 10, 100},
        {std::numeric_limits<float>::infinity(), 10, 100},
    };
    for (const auto& c : cases) {
        fresh();
        TestAnimal a = makeAnimal<Hit_Head>();
        static_cast<Hit_Head&>(*a.handler).DamageMult = c.mult;
        step();
        shoot(a, "head", c.damage);
        EXPECT_EQ(a.health->hp, c.hpAfter) << c.mult << " x " << c.damage;
    }
}

// --- Sounds and wounds ---

TEST_F(HitFixture, ImpactSoundsFollowTheTimeScaleButNotBelowHalf) {
    struct Case {
        float timeScale;
        float pitch;
    };
    // The expected pitch is the larger of the time scale and 0.5: 0.4 gives 0.5 and 0.8 stays 0.8.
    // There is no upper limit, so 2 stays 2.
    const Case cases[] = {{1.f, 1.f}, {0.4f, 0.5f}, {0.02f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.8f}, {2.f, 2.f}};
    for (const auto& c : cases) {
        fresh();
        // fresh() doesn't touch the time scale, so the last row's value is undone before the next
        // animal is built.
        eng::Time::setTimeScale(1.f);
        TestAnimal a = makeAnimal<Hit_Normal>("Rock", false, false);
        a.handler->Sounds = {tone("a"), tone("b")};
        eng::Time::setTimeScale(c.timeScale);
        a.handler->AddAudio(eng::Vec3(1, 2, 3));
        step();
        eng::Object* snd = s->find("ImpactSound");
        ASSERT_NE(snd, nullptr);
        auto* src = snd->getComponent<eng::AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_FLOAT_EQ(src->pitch(), c.pitch) << c.timeScale;
        // Two clips are offered but one impact plays a single sound.
        EXPECT_EQ(src->oneShotCount(), 1) << c.timeScale;
        EXPECT_NEAR(glm::distance(snd->transform().position(), eng::Vec3(1, 2, 3)), 0.f, 1e-4f);
    }
    // The pitch follows changes of the time scale while the sound lasts.
    eng::Time::setTimeScale(1.f);
    step();
    // This is still the last row's sound, started at a time scale of 2, because no new scene was
    // made. Its pitch must have come down from 2.
    auto* src = s->find("ImpactSound")->getComponent<eng::AudioSource>();
    EXPECT_FLOAT_EQ(src->pitch(), 1.f);
}

TEST_F(HitFixture, ImpactSoundObjectGoesAfterThreeSecondsAndIsSilentWithoutClips) {
    TestAnimal a = makeAnimal<Hit_Normal>("Rock", false, false);
    step();
    shoot(a, "body");
    step();
    eng::Object* snd = s->find("ImpactSound");
    ASSERT_NE(snd, nullptr);
    // Without clips the sound object is still created and timed; it just plays nothing.
    EXPECT_EQ(snd->getComponent<eng::AudioSource>()->oneShotCount(), 0);
    eng::Ref<eng::Object> ref(snd);
    // With the step above, the checks fall at about 2.8 s and 3.1 s after the shot.
    seconds(2.8f);
    EXPECT_TRUE(ref);
    seconds(0.3f);
    EXPECT_FALSE(ref);
}

TEST_F(HitFixture, WoundEffectLeansAlongTheShotAndGoesAfterItsDuration) {
    TestAnimal a = makeAnimal<Hit_Normal>("Rock", false, false);
    a.handler->DecayFX = "TestDecay";
    a.handler->DecayDuration = 2.f;
    step();
    Ovik_Bullet& bullet = makeBullet();
    bullet.transform().setForward(eng::Vec3(1, 0, 0));
    a.handler->OnHit(hitOn(*a.zone("body"), eng::Vec3(5, 1, 2)), bullet);
    ASSERT_EQ(HitSpawns::decays.size(), 1u);
    eng::Object& fx = *HitSpawns::decays[0];
    EXPECT_NEAR(glm::distance(fx.transform().position(), eng::Vec3(5, 1, 2)), 0.f, 1e-4f);
    // The effect faces along the bullet's forward axis with 0.2 taken off the height, then
    // normalised, so it tilts slightly downwards. A dot product near 1 means that the two
    // directions agree.
    const eng::Vec3 want = glm::normalize(eng::Vec3(1, -0.2f, 0));
    EXPECT_NEAR(glm::dot(fx.transform().forward(), want), 1.f, 1e-4f);
    EXPECT_NE(s->find("ImpactSound"), nullptr);
    seconds(1.9f);
    EXPECT_TRUE(HitSpawns::decays[0]);
    seconds(0.2f);
    EXPECT_FALSE(HitSpawns::decays[0]);

    // Without a wound effect nothing is left behind.
    a.handler->DecayFX.clear();
    a.handler->OnHit(hitOn(*a.zone("body"), eng::Vec3(5, 1, 2)), bullet);
    // The size is still 1 because the removed effect's entry stays in the list; a second effect
    // would make it 2.
    EXPECT_EQ(HitSpawns::decays.size(), 1u);
}

// --- Big game: every hit counts, the wounded run ---

TEST_F(HitFixture, WoundHandlerTakesEveryHitAndTheWoundedRun) {
    addLevelManager();
    GameManager::deers = 2;
    TestAnimal a = makeAnimal<Hit_Wound>();
    // Enough for three hits of 100 on the body, which this handler doesn't scale: 250, 150, 50,
    // then -50 and death.
    a.health->hp = 250;
    auto* move = a.root->getComponent<DeerMovement>();
    step();
    shoot(a, "body", 100);
    EXPECT_EQ(a.health->hp, 150);
    // The movement component is disabled here, so the flag must come from the handler and not from
    // the animal's own update.
    EXPECT_TRUE(move->running) << "a wounded animal runs";
    EXPECT_TRUE(eng::Log::contains("wounded in the body (150 hp left); it runs"));
    shoot(a, "body", 100);
    EXPECT_EQ(a.health->hp, 50);
    EXPECT_TRUE(a.root->activeSelf());
    shoot(a, "body", 100);
    EXPECT_FALSE(a.root->activeSelf());
    EXPECT_EQ(GameManager::deers, 1);
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    // A kill through the body leaves entry 0 of the list, while a kill through the head leaves
    // entry 2, as the next test shows.
    EXPECT_EQ(HitSpawns::bodies[0]->name(), "TestCarcass0(Clone)");
    EXPECT_EQ(static_cast<Hit_Wound*>(a.handler)->hits, 3);
}

// The zone scales the damage, counts and labels every hit; a head-shot kill leaves the head-shot body.
TEST_F(HitFixture, WoundHandlerScalesDamageAndCountsByZone) {
    struct Case {
        const char* tag;
        int hpLeft; // of 500, after two bullets of 60
        const char* label;
        int head, lungs, heart;
    };
    // The two bullets show the factors: the head and heart take 240 each time (60 x 4), the lungs
    // 120 (x 2), the body 60 and the legs 30 (x 0.5). For the head, 500 - 2 x 240 = 20.
    const Case cases[] = {
        {"head", 20, "TestLabelHead(Clone)", 2, 0, 0},
        {"Heart", 20, "TestLabelHeart(Clone)", 0, 0, 2},
        {"Lungs", 260, "TestLabelLungs(Clone)", 0, 2, 0},
        {"body", 380, nullptr, 0, 0, 0},
        {"FrontLeg", 440, nullptr, 0, 0, 0},
        {"BackLeg", 440, nullptr, 0, 0, 0},
    };
    for (const auto& c : cases) {
        fresh();
        HitSpawns::clear();
        eng::Statics::resetAll();
        TestAnimal a = makeAnimal<Hit_Wound>();
        // High enough to outlive two head hits, so that both are counted and labelled.
        a.health->hp = 500;
        auto& h = static_cast<Hit_Wound&>(*a.handler);
        h.headShotCanvas = "TestLabelHead";
        h.heartShotCanvas = "TestLabelHeart";
        h.lungsShotCanvas = "TestLabelLungs";
        step();
        shoot(a, c.tag, 60);
        shoot(a, c.tag, 60);
        EXPECT_EQ(a.health->hp, c.hpLeft) << c.tag;
        // Unlike Hit_Body, which stops after one label, this handler shows one for each hit on a
        // labelled zone.
        ASSERT_EQ(HitSpawns::labels.size(), c.label ? 2u : 0u) << c.tag;
        if (c.label) EXPECT_EQ(HitSpawns::labels[1]->name(), c.label);
        EXPECT_EQ(GUIManager::headShotCount, c.head) << c.tag;
        EXPECT_EQ(GUIManager::lungsShotCount, c.lungs) << c.tag;
        EXPECT_EQ(GUIManager::heartShotCount, c.heart) << c.tag;
    }
    fresh();
    HitSpawns::clear();
    TestAnimal a = makeAnimal<Hit_Wound>();
    // A single head hit of 100 counts as 400, which is more than this health, so the kill comes
    // from the head.
    a.health->hp = 300;
    step();
    shoot(a, "head", 100);
    EXPECT_FALSE(a.root->activeSelf());
    ASSERT_EQ(HitSpawns::bodies.size(), 1u);
    EXPECT_EQ(HitSpawns::bodies[0]->name(), "TestCarcass2(Clone)");
}

// A hit on the trunk whose line goes on through the heart or the lungs counts as that organ, on either
// handler; one that passes beside them stays a body hit.
TEST_F(HitFixture, TrunkHitsReachTheOrganOnTheirLine) {
    struct Case {
        float x; // where the shot crosses the trunk
        const char* line;
        int lungs, heart;
    };
    // Across the shot, the heart spans x from -0.15 to 0.15 and the lungs from 0.4 to 0.8. The
    // trunk spans -1 to 1, so x = -0.6 crosses it but misses both organs.
    const Case cases[] = {{0.f, "Heart Shoot", 0, 1}, {0.6f, "Lungs Shoot", 1, 0}, {-0.6f, nullptr, 0, 0}};
    for (bool big : {false, true})
        for (const auto& c : cases) {
            fresh();
            eng::Log::clear();
            eng::Statics::resetAll();
            TestAnimal a = big ? makeAnimal<Hit_Wound>() : makeAnimal<Hit_Body>();
            // Undoes the 90 degree turn from makeAnimal, so the zones line up with the axes and
            // the sizes below lie where the arithmetic expects them.
            a.root->transform().setEulerAngles(eng::Vec3(0));
            auto place = [&](const char* tag, eng::Vec3 at, eng::Vec3 size) {
                eng::Object* z = a.zone(tag);
                z->transform().setPosition(at);
                z->getComponent<eng::BoxCollider>()->setSize(size);
            };
            place("body", eng::Vec3(0, 1, 20), eng::Vec3(2, 1, 1));
            place("Heart", eng::Vec3(0, 1, 20), eng::Vec3(0.3f));
            place("Lungs", eng::Vec3(0.6f, 1, 20.1f), eng::Vec3(0.4f));
            a.health->hp = 1000;
            step();
            // The zones were moved by hand, and a ray query made outside a step needs the
            // colliders' new places, so they are synchronised before the shot.
            eng::Physics::syncTransforms();
            // The origin shares x and y with the hit point, so the line runs straight along z and
            // x alone decides which organ it meets.
            const eng::Vec3 from(c.x, 1, 10);
            Ovik_Bullet& b = makeBullet(10, from);
            // The hit names the trunk, at its front face z = 20 - 0.5 = 19.5. Any organ in the
            // result must come from the handler following the line further.
            a.handler->OnHit(hitOn(*a.zone("body"), eng::Vec3(c.x, 1, 19.5f)), b);
            SCOPED_TRACE(std::string(big ? "Hit_Wound " : "Hit_Body ") + std::to_string(c.x));
            // The row without a line expects no organ message, so it relies on the counters
            // staying at zero.
            if (c.line) EXPECT_TRUE(eng::Log::contains(c.line));
            EXPECT_EQ(GUIManager::lungsShotCount, c.lungs);
            EXPECT_EQ(GUIManager::heartShotCount, c.heart);
            EXPECT_EQ(GUIManager::headShotCount, 0);
        }
}

} // namespace
