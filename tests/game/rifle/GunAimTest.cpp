#include "RifleFixture.h"

#include <algorithm>
#include <numeric>

using eng::ScriptedInput;
using eng::Vec2;
using eng::Vec3;

namespace {

class GunAimTest : public RifleFixture {
  protected:
    /// A rifle that fires on every call: no fire-rate wait, no cycle, no shells drawing random numbers.
    Rig rapidRig() {
        Rig r = buildRig({.input = false});
        r.gun->FireRate = -1.f;
        r.gun->SemiAuto = true;
        r.gun->Shell.clear();
        r.gun->MuzzleFX.clear();
        r.gun->Clip = r.gun->ClipSize = 100000;
        return r;
    }
    static Vec3 forwardOf(const eng::Ref<eng::Object>& o) { return o->transform().forward(); }
};

TEST_F(GunAimTest, WithoutSpreadOrOffsetBulletsFlyExactlyAlongTheView) {
    Rig r = rapidRig();
    r.camera->transform().setLocalRotation(eng::math::euler(-12.f, 33.f, 0.f));
    step();
    for (int i = 0; i < 20; ++i)
        r.gun->Shoot();
    ASSERT_EQ(Spawned::bullets.size(), 20u);
    const Vec3 f = r.camera->transform().forward();
    for (auto& b : Spawned::bullets) {
        const Vec3 d = forwardOf(b);
        EXPECT_NEAR(d.x, f.x, 1e-5f);
        EXPECT_NEAR(d.y, f.y, 1e-5f);
        EXPECT_NEAR(d.z, f.z, 1e-5f);
        const Vec3 p = b->transform().position() - r.camera->transform().position();
        EXPECT_LT(eng::math::magnitude(p), 1e-4f); // spawned at the camera itself
    }
}

TEST_F(GunAimTest, SpreadDrawsEachAxisFromMinusSpreadToSpreadMinusOne) {
    Rig r = rapidRig();
    r.gun->Spread = 5;
    step();
    const uint64_t seed = 77;
    eng::Random::seed(seed);
    const int shots = 400;
    for (int i = 0; i < shots; ++i)
        r.gun->Shoot();
    ASSERT_EQ(Spawned::bullets.size(), size_t(shots));

    // The same draws, in the order x, y, z per bullet, give every bullet's direction exactly.
    eng::Random::seed(seed);
    const Vec3 f = r.camera->transform().forward();
    std::vector<int> draws;
    for (int i = 0; i < shots; ++i) {
        Vec3 dev;
        for (int k = 0; k < 3; ++k) {
            draws.push_back(eng::Random::range(-5, 5));
            dev[k] = float(draws.back());
        }
        const Vec3 want = eng::math::normalized(f + 0.001f * dev);
        const Vec3 got = forwardOf(Spawned::bullets[size_t(i)]);
        ASSERT_NEAR(got.x, want.x, 1e-5f) << i;
        ASSERT_NEAR(got.y, want.y, 1e-5f) << i;
        ASSERT_NEAR(got.z, want.z, 1e-5f) << i;
    }
    EXPECT_EQ(*std::min_element(draws.begin(), draws.end()), -5);
    EXPECT_EQ(*std::max_element(draws.begin(), draws.end()), 4);
    // The upper bound is excluded, so the deviations lean to -0.5 thousandths.
    const double mean = std::accumulate(draws.begin(), draws.end(), 0.0) / double(draws.size());
    EXPECT_NEAR(mean, -0.5, 0.25);
    // Sideways deviation read back from the directions, in thousandths: x / z of the direction.
    for (int i = 0; i < 10; ++i) {
        const Vec3 got = forwardOf(Spawned::bullets[size_t(i)]);
        EXPECT_EQ(int(std::lround(1000.0 * got.x / got.z)), draws[size_t(i) * 3]);
    }
}

TEST_F(GunAimTest, OffsetIsAddedInWorldAxesNotTheCamerasAxes) {
    Rig r = rapidRig();
    r.gun->Offset = {3.f, -2.f};
    aimCamera(r, 90.f); // looking along +X: a camera-space offset would move z instead of x
    step();
    r.gun->Shoot();
    ASSERT_EQ(Spawned::bullets.size(), 1u);
    const Vec3 f = r.camera->transform().forward();
    const Vec3 want = eng::math::normalized(f + 0.001f * Vec3(3.f, -2.f, 0.f));
    const Vec3 got = forwardOf(Spawned::bullets[0]);
    EXPECT_NEAR(got.x, want.x, 1e-6f);
    EXPECT_NEAR(got.y, want.y, 1e-6f);
    EXPECT_NEAR(got.z, want.z, 1e-6f);
    EXPECT_LT(got.y, 0.f);
}

struct OffsetKey {
    eng::Key key;
    Vec2 delta;
};

TEST_F(GunAimTest, OffsetKeysNudgeTheAimOffset) {
    Rig r = buildRig();
    step();
    const OffsetKey keys[] = {
        {eng::Key::Z, {0, -1}}, {eng::Key::X, {0, 1}}, {eng::Key::C, {-1, 0}}, {eng::Key::V, {1, 0}}};
    Vec2 expected{0};
    for (const OffsetKey& k : keys) {
        for (int n = 0; n < 2; ++n) {
            ScriptedInput::pressKey(k.key);
            step(2); // down, then up again so the next press counts
            expected += k.delta;
            SCOPED_TRACE(eng::keyName(k.key));
            EXPECT_EQ(r.gun->Offset, expected);
        }
    }
    // Held keys don't repeat.
    ScriptedInput::holdKey(eng::Key::X);
    step(5);
    EXPECT_EQ(r.gun->Offset, expected + Vec2(0, 1));
}

TEST_F(GunAimTest, NegativeSpreadIsTreatedAsNone) {
    Rig r = rapidRig();
    r.gun->Spread = -3;
    step();
    r.gun->Shoot();
    ASSERT_EQ(Spawned::bullets.size(), 1u);
    const Vec3 f = r.camera->transform().forward();
    EXPECT_NEAR(forwardOf(Spawned::bullets[0]).x, f.x, 1e-6f);
    EXPECT_TRUE(eng::Log::contains("Spread -3 is negative"));
}

} // namespace
