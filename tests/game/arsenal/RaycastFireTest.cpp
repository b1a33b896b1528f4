/*
 * Checks how raycastfire turns a shot into rays, damage, pushes and impact effects. The fixture's
 * wall() stands with its face at the given distance along z, firer() aims at it, and after one
 * frame the test calls fire(), fireMelee() or damageovertime() itself. Damage is read from a
 * DamageProbe on the struck object or its parent, and effects from Spawned::all. Looped cases
 * either empty the scene first or stand on separate lanes, so that an earlier wall can't catch a
 * ray.
 */
#include "ArsenalFixture.h"

namespace {

class RaycastFireTest : public ArsenalFixture {};

TEST_F(RaycastFireTest, EveryRayOfAShotDealsTheFullDamage) {
    struct Case {
        int count;
        int hits;
    };
    // Counts of 0 and -2 must both give no hits. The damage isn't divided among the rays: six rays
    // deal six times f.damage.
    for (const Case c : {Case{6, 6}, Case{1, 1}, Case{0, 0}, Case{-2, 0}}) {
        scene.destroyAll();
        eng::Object& target = wall(10.f);
        auto& probe = target.addComponent<DamageProbe>();
        raycastfire& f = firer();
        f.projectilecount = c.count;
        f.inaccuracy = 0.05f;
        step();
        f.fire();
        ASSERT_EQ(int(probe.hits.size()), c.hits) << "rays " << c.count;
        for (float h : probe.hits)
            EXPECT_FLOAT_EQ(h, f.damage);
    }
}

TEST_F(RaycastFireTest, RangesOfShotAndMelee) {
    struct Case {
        float distance;
        bool melee;
        bool hit;
    };
    // The pairs sit just inside and just outside each reach, 100 m for a shot and 3 m for the
    // melee blow.
    const Case cases[] = {
        {99.5f, false, true}, {100.5f, false, false}, {2.8f, true, true}, {3.2f, true, false}};
    for (const Case& c : cases) {
        scene.destroyAll();
        auto& probe = wall(c.distance).addComponent<DamageProbe>();
        raycastfire& f = firer();
        f.inaccuracy = 0.f;
        step();
        c.melee ? f.fireMelee() : f.fire();
        EXPECT_EQ(!probe.hits.empty(), c.hit) << c.distance << (c.melee ? " melee" : " shot");
        if (c.melee && c.hit) EXPECT_FLOAT_EQ(probe.hits[0], raycastfire::kMeleeDamage);
    }
}

TEST_F(RaycastFireTest, TheSurfaceTagChoosesTheImpact) {
    struct Case {
        const char* tag;
        std::string raycastfire::*field;
    };
    // Each tag is paired with the field that must supply its effect, held as a pointer to member
    // so that one loop can set it. Untagged leads to impactnormal and flesh to impactblood; the
    // other tags match their field's name.
    const Case cases[] = {
        {"Untagged", &raycastfire::impactnormal}, {"concrete", &raycastfire::impactconcrete},
        {"dirt", &raycastfire::impactdirt},       {"nodecal", &raycastfire::impactnodecal},
        {"metal", &raycastfire::impactmetal},     {"wood", &raycastfire::impactwood},
        {"water", &raycastfire::impactwater},     {"glass", &raycastfire::impactglass},
        {"flesh", &raycastfire::impactblood}};
    for (const Case& c : cases) {
        scene.destroyAll();
        Spawned::all.clear();
        eng::Templates::add(std::string("Impact_") + c.tag, [](eng::Object& o) {
            Spawned::all.push_back({"hit", &o});
        });
        eng::Object& target = wall(5.f, c.tag);
        raycastfire& f = firer();
        // The fields first name a template other than the one registered above, and then the field
        // under test alone gets the recording one, so picking a wrong field leaves this tag's
        // effect unrecorded.
        f.impactnormal = f.impactconcrete = f.impactdirt = f.impactwood = f.impactwater = f.impactmetal =
            f.impactglass = f.impactnodecal = f.impactblood = "Wrong";
        f.*c.field = std::string("Impact_") + c.tag;
        f.inaccuracy = 0.f;
        step();
        f.fire();
        ASSERT_EQ(Spawned::all.size(), 1u) << c.tag;
        eng::Object* effect = Spawned::all[0].second.get();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform().parent(), &target.transform()) << "the mark moves with what it marks";
        EXPECT_NEAR(effect->transform().position().z, 5.f, 1e-3f);
        // Its up axis lies along the surface normal (the wall's face looks back at the firer).
        EXPECT_NEAR(effect->transform().up().z, -1.f, 1e-3f) << c.tag;
    }
}

TEST_F(RaycastFireTest, AnUnknownTagHurtsWithoutAnEffectButMeleeAlwaysMarks) {
    // At 2 m the wall lies within the 3 m melee reach as well as the shot's, so both attacks
    // strike the same surface.
    auto& probe = wall(2.f, "Player").addComponent<DamageProbe>();
    raycastfire& f = firer();
    f.inaccuracy = 0.f;
    step();
    f.fire();
    EXPECT_EQ(probe.hits.size(), 1u);
    EXPECT_EQ(Spawned::all.size(), 0u);
    f.fireMelee();
    EXPECT_EQ(probe.hits.size(), 2u);
    EXPECT_EQ(Spawned::count("TestMelee"), 1);
}

TEST_F(RaycastFireTest, DamageGoesUpTheStruckObjectsParents) {
    // The probe sits on the root while the collider is on the child, so the hit is counted only if
    // the damage message climbs to the parent.
    eng::Object& root = scene.createObject("Target");
    auto& probe = root.addComponent<DamageProbe>();
    eng::Object& part = scene.createObject("Part", &root);
    part.addComponent<eng::BoxCollider>().setSize({2, 2, 1});
    part.transform().setPosition({0, 0, 6});
    raycastfire& f = firer();
    f.inaccuracy = 0.f;
    step();
    f.fire();
    EXPECT_EQ(probe.hits.size(), 1u);
}

TEST_F(RaycastFireTest, WithNoSpreadEveryRayFollowsTheAim) {
    // The wall is 100 m wide so that a stray ray would still leave a mark and show up as an offset
    // from the centre, not as a missing effect.
    wall(20.f, "Untagged", {100, 100, 1});
    raycastfire& f = firer();
    f.inaccuracy = 0.f;
    f.projectilecount = 5;
    step();
    f.fire();
    ASSERT_EQ(Spawned::all.size(), 5u);
    for (auto& [n, o] : Spawned::all) {
        EXPECT_NEAR(o->transform().position().x, 0.f, 1e-4f);
        EXPECT_NEAR(o->transform().position().y, 0.f, 1e-4f);
    }
}

TEST_F(RaycastFireTest, ThePushFollowsTheAimNotTheScatteredRay) {
    eng::Object& box = scene.createObject("Box");
    box.addComponent<eng::BoxCollider>().setSize({6, 6, 1});
    auto& body = box.addComponent<eng::Rigidbody>();
    body.setUseGravity(false);
    box.transform().setPosition({0, 0, 5});
    raycastfire& f = firer();
    f.inaccuracy = 0.4f; // rays fan out widely
    f.projectilecount = 8;
    f.force = 500.f;
    step();
    f.fire();
    step();
    const eng::Vec3 v = body.velocity();
    EXPECT_GT(v.z, 0.5f);
    // The sideways speed must stay under 5% of the forward speed, for example under 0.1 when v.z
    // is 2. Pushes along eight scattered rays would rarely cancel out that well.
    EXPECT_LT(std::abs(v.x) + std::abs(v.y), 0.05f * v.z) << "sideways " << v.x << ", " << v.y;
}

TEST_F(RaycastFireTest, DamageOverTimeTotalsFiftyPerSecondWithinTwoMetres) {
    struct Case {
        float distance;
        float total;
        bool hit;
    };
    float x = 0.f; // each case on a lane of its own
    // Fifty calls, one a frame, must add up to 50, so a call deals 1 damage. At 1.5 m the wall is
    // within the 2 m reach; at 2.5 m nothing is dealt and the hit flag stays false.
    for (const Case c : {Case{1.5f, 50.f, true}, Case{2.5f, 0.f, false}}) {
        x += 20.f;
        eng::Object& w = wall(c.distance);
        w.transform().setPosition(w.transform().position() + eng::Vec3(x, 0, 0));
        auto& probe = w.addComponent<DamageProbe>();
        raycastfire& f = firer({x, 0, 0});
        step();
        for (int i = 0; i < 50; ++i) {
            step();
            f.damageovertime();
        }
        EXPECT_NEAR(probe.total(), c.total, 1e-3f) << c.distance;
        EXPECT_EQ(f.damageovertimehit, c.hit);
    }
}

} // namespace
