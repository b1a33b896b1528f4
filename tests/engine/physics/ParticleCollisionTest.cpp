/*
 * Casts one particle's path segment through a small scene and checks the returned hit together
 * with the hook calls logged on the emitter, the struck collider's object and the object that
 * holds its rigid body.
 */
#include "ContactProbe.h"
#include "PhysicsFixture.h"

#include "engine/core/Scene.h"
#include "engine/physics/ParticleCollisions.h"

using namespace eng;

TEST_F(PhysicsTest, ParticleHitsTellBothSides) {
    Object& sparks = scene->createObject("Sparks");
    auto& sparksProbe = sparks.addComponent<ContactProbe>();
    Object& deer = scene->createObject("Deer");
    deer.addComponent<Rigidbody>().setUseGravity(false);
    auto& deerProbe = deer.addComponent<ContactProbe>();
    Object& hide = scene->createObject("Hide", &deer);
    // The default box reaches 0.5 each way, so its near face is at z = 4.5, where the hit is
    // expected.
    hide.transform().setLocalPosition(Vec3(0, 0, 5));
    auto& hideBox = hide.addComponent<BoxCollider>();
    auto& hideProbe = hide.addComponent<ContactProbe>();
    // The zone's near face at z = 1.5 comes before the hide's, so counting triggers would change
    // the result below.
    box("Zone", Vec3(0, 0, 2))
        .getComponent<BoxCollider>()
        ->setTrigger(true); // particles fly through triggers

    auto hit = particleSegmentCast(sparks, Vec3(0), Vec3(0, 0, 10), Physics::kAllLayers);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &hideBox);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-3f);
    EXPECT_EQ(sparksProbe.log, (std::vector<std::string>{"particle:Hide"}));
    EXPECT_EQ(hideProbe.log, (std::vector<std::string>{"particle:Sparks"}));
    EXPECT_EQ(deerProbe.log, (std::vector<std::string>{"particle:Sparks"})); // the body's object hears too

    // Too short, masked out, or bad input: no hit and no hooks.
    EXPECT_FALSE(particleSegmentCast(sparks, Vec3(0), Vec3(0, 0, 4), Physics::kAllLayers).has_value());
    EXPECT_FALSE(
        particleSegmentCast(sparks, Vec3(0), Vec3(0, 0, 10), Physics::allLayersExcept({0})).has_value());
    EXPECT_FALSE(particleSegmentCast(sparks, Vec3(0), Vec3(NAN), Physics::kAllLayers).has_value());
    EXPECT_TRUE(Log::contains("non-finite"));
    // The single entry dates from the first cast, so none of the three failed ones called the
    // emitter's hook.
    EXPECT_EQ(sparksProbe.log.size(), 1u);
}
