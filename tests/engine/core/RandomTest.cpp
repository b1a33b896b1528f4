// The random source: integer ranges exclude the upper bound, float ranges include it, seeds repeat.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using eng::Random;
using eng::Vec3;

namespace {

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random::seed(1);
    // A set drops repeats, so comparing it with the four expected values checks two things at
    // once: each of them turned up in 3000 draws, and neither 2 nor anything else outside the
    // range did.
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(Random::range(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1}));
    // The width of this range is 2^32 - 1, which does not fit in an int, so computing max - min in
    // int arithmetic would overflow.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
    EXPECT_EQ(Random::range(5, 6), 5);
    EXPECT_EQ(Random::range(5, 5), 5); // empty ranges give the lower bound
    EXPECT_EQ(Random::range(5, 2), 5);
}

TEST(Random, FloatRangesIncludeBothBoundsExactlyAndNeverPassThem) {
    // Seed 350 draws both ends of its grid within its first 1.2 million values. The odd bounds are ones
    // where min + (max - min) lands past max in float arithmetic.
    const std::pair<float, float> bounds[] = {
        {0.f, 1.f}, {-6.03797007f, 5.56778431f}, {8.5501709f, -2.7747798f}};
    for (auto [a, b] : bounds) {
        Random::seed(350);
        // The third pair has its larger bound first, so the limits are sorted before comparing.
        float lo = std::min(a, b), hi = std::max(a, b);
        bool low = false, high = false;
        // Stops as soon as both ends have been drawn; the cap leaves room beyond the 1.2 million
        // draws the seed needs.
        for (int i = 0; i < 4'000'000 && !(low && high); ++i) {
            // The 0 to 1 pair goes through value(), so both entry points are held to the same
            // rule.
            float v = a == 0.f && b == 1.f ? Random::value() : Random::range(a, b);
            ASSERT_GE(v, lo) << a << ".." << b;
            ASSERT_LE(v, hi) << a << ".." << b;
            // Exact comparison is intended: the bound itself must come up, not a value close to
            // it.
            low |= v == lo;
            high |= v == hi;
        }
        EXPECT_TRUE(low) << a << ".." << b;
        EXPECT_TRUE(high) << a << ".." << b;
    }
}

// Near 1e6 neighbouring floats are 0.0625 apart, so the range 1e6 to 1e6 + 0.5 holds just nine
// values and rounding can easily step past an end. The equal pair must give its single value.
TEST(Random, FloatRangesStayWithinAwkwardBoundsInEitherOrder) {
    Random::seed(2);
    const std::pair<float, float> bounds[] = {{0.1f, 0.7f},        {0.7f, 0.1f},    {-3.3f, 1e-3f},
                                              {1e6f, 1e6f + 0.5f}, {-1e-7f, 1e-7f}, {2.f, 2.f}};
    for (auto [a, b] : bounds) {
        float lo = std::min(a, b), hi = std::max(a, b);
        for (int i = 0; i < 200000; ++i) {
            float v = Random::range(a, b);
            ASSERT_GE(v, lo) << a << ".." << b;
            ASSERT_LE(v, hi) << a << ".." << b;
        }
    }
    EXPECT_EQ(Random::range(2.f, 2.f), 2.f);
}

TEST(Random, TheSameSeedRepeatsTheSameSequence) {
    // Mixes integer, float, rotation and direction draws in one sequence, so a kind that took
    // state from outside the seed would break the equality.
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(float(Random::range(0, 1000)));
            out.push_back(Random::range(-5.f, 5.f));
            eng::Quat q = Random::rotationUniform();
            out.push_back(q.x);
            out.push_back(Random::onUnitSphere().z);
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

// The mean of n independent unit vectors has a typical length of 1/sqrt(n), about 0.007 for 20000.
// The limit of 0.03 leaves room for chance but catches rotations that favour one direction.
TEST(Random, DirectionsAndRotationsAreUnitAndSpreadEvenly) {
    Random::seed(7);
    Vec3 mean(0);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        eng::Quat q = Random::rotationUniform();
        ASSERT_NEAR(glm::length(q), 1.f, 1e-4f);
        mean += q * Vec3(0, 0, 1);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.f, 1e-4f);
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f + 1e-5f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.f + 1e-5f);
    }
    EXPECT_LT(glm::length(mean / float(n)), 0.03f);
}

} // namespace
