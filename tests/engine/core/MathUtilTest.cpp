// The maths helpers at their edges: angles across 0/360, rounding, move-towards, clamps, look rotations,
// Euler round trips and noise.
#include "engine/core/MathUtil.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <glm/gtc/epsilon.hpp>

using eng::Quat;
using eng::Vec3;
namespace math = eng::math;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Compares each component separately. A NaN component fails, since no comparison with it
    // holds.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult same(const Quat& a, const Quat& b, float degrees = 0.01f) {
    // Compares the rotations by the angle between them instead of by components. A NaN angle
    // counts as a failure.
    float d = math::angle(a, b);
    if (d < degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}

// The same angle, whatever number of turns apart.
::testing::AssertionResult sameAngle(float a, float b, float eps = 1e-3f) {
    // The second distance covers values on either side of a full turn: 359.9995 and 0 differ by
    // 359.9995, and 360 minus that is 0.0005, within the tolerance.
    float d = std::fmod(std::fabs(a - b), 360.f);
    if (std::min(d, 360.f - d) < eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " is not " << b << " (mod 360)";
}

// Shared by three tables. `t` is the interpolation factor for lerpAngle, the largest step for
// moveTowards, and unused for deltaAngle.
struct AngleCase {
    float a, b, t, expected;
};

TEST(MathUtil, DeltaAngleIsTheSignedShorterWay) {
    // Results lie above -180 and up to 180 inclusive, so a half turn gives +180 in either
    // direction. Whole turns drop out: from -370 to 370 is 740, which is two turns and 20.
    const AngleCase cases[] = {
        {10, 30, 0, 20},   {30, 10, 0, -20}, {350, 10, 0, 20},  {10, 350, 0, -20},  {0, 180, 0, 180},
        {0, -180, 0, 180}, {180, 0, 0, 180}, {0, 181, 0, -179}, {0, 540, 0, 180},   {720, 10, 0, 10},
        {-10, 10, 0, 20},  {0, 360, 0, 0},   {0, 0, 0, 0},      {-370, 370, 0, 20}, {0, -179.5f, 0, -179.5f},
    };
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(math::deltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
}

TEST(MathUtil, LerpAngleGoesAcrossZeroTheShorterWay) {
    // `t` is clamped to 0..1, so 2 gives the end and -1 the start. From 0 to 270 the short way is
    // -90, and half of it is -45, the same angle as 315. A half turn goes the positive way: 90
    // plus a quarter of 180 is 135.
    const AngleCase cases[] = {
        {350, 10, 0.5f, 0},    {10, 350, 0.5f, 0}, {0, 270, 0.5f, 315}, {0, 90, 0.5f, 45},
        {350, 10, 0, 350},     {350, 10, 1, 10},   {350, 10, 2, 10},    {350, 10, -1, 350},
        {90, 270, 0.25f, 135}, {-90, 90, 0.5f, 0},
    };
    // Compared modulo 360 because halfway from 350 to 10 may come out as 360 as well as 0.
    for (auto& c : cases)
        EXPECT_TRUE(sameAngle(math::lerpAngle(c.a, c.b, c.t), c.expected))
            << c.a << " -> " << c.b << " at " << c.t;
}

TEST(MathUtil, WrapAngleLandsInMinus180To180) {
    // The range is open at the bottom: -180 becomes 180, and so does 540 after one turn is taken
    // off.
    const std::pair<float, float> cases[] = {{190, -170}, {-180, 180}, {180, 180}, {540, 180},
                                             {-190, 170}, {0, 0},      {359, -1},  {-720, 0}};
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ(math::wrapAngle(in), out) << in;
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    // A step longer than the distance stops at the target. A negative step moves away from it:
    // from 0 towards 10 by -1 gives -1.
    const AngleCase cases[] = {{0, 10, 3, 3}, {0, 2, 3, 2},     {5, 0, 2, 3},
                               {5, 5, 1, 5},  {-1, -4, 10, -4}, {0, 10, -1, -1}};
    for (auto& c : cases)
        EXPECT_FLOAT_EQ(math::moveTowards(c.a, c.b, c.t), c.expected) << c.a << " -> " << c.b;
    // The distance is 5, so a step of 2 covers two fifths of (3, 4, 0).
    EXPECT_TRUE(near(math::moveTowards(Vec3(0), Vec3(3, 4, 0), 2), {1.2f, 1.6f, 0}));
    EXPECT_TRUE(near(math::moveTowards(Vec3(0), Vec3(3, 4, 0), 5), {3, 4, 0}));
    // Zero distance and zero step together must not lead to a division by the length.
    EXPECT_TRUE(near(math::moveTowards(Vec3(1), Vec3(1), 0), Vec3(1)));
    EXPECT_FLOAT_EQ(math::moveTowardsAngle(350, 10, 5), 355);
    // The way is 20 degrees, less than the step, so the target itself comes back as 10, not as the
    // equivalent 370.
    EXPECT_FLOAT_EQ(math::moveTowardsAngle(350, 10, 30), 10);
    EXPECT_FLOAT_EQ(math::moveTowardsAngle(10, 350, 5), 5);
}

TEST(MathUtil, ClampsAndInterpolation) {
    EXPECT_EQ(math::clamp(5.f, 0.f, 3.f), 3.f);
    EXPECT_EQ(math::clamp(-1.f, 0.f, 3.f), 0.f);
    EXPECT_EQ(math::clamp(2.f, 0.f, 3.f), 2.f);
    EXPECT_EQ(math::clamp(7, 0, 5), 5);
    EXPECT_EQ(math::clamp(-7, 0, 5), 0);
    EXPECT_EQ(math::clamp01(1.5f), 1.f);
    EXPECT_EQ(math::clamp01(-0.5f), 0.f);
    EXPECT_EQ(math::lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_EQ(math::lerp(0.f, 10.f, -2.f), 0.f);
    EXPECT_EQ(math::lerpUnclamped(0.f, 10.f, 2.f), 20.f);
    // An empty range has no position to report; it gives 0 instead of dividing by zero.
    EXPECT_EQ(math::inverseLerp(2.f, 2.f, 5.f), 0.f);
    EXPECT_FLOAT_EQ(math::inverseLerp(2.f, 4.f, 3.f), 0.5f);
    EXPECT_FLOAT_EQ(math::repeat(7.f, 3.f), 1.f);
    // The result stays non-negative for negative input, where std::fmod would give -1.
    EXPECT_FLOAT_EQ(math::repeat(-1.f, 3.f), 2.f);
    // 4 is 1 past the turning point at 3, so it folds back to 2.
    EXPECT_FLOAT_EQ(math::pingPong(4.f, 3.f), 2.f);
    EXPECT_TRUE(near(math::clampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(near(math::normalized(Vec3(0)), Vec3(0)));
    // The plane normal has length 2, so the projection has to allow for its length. Done properly,
    // only the y component disappears.
    EXPECT_TRUE(near(math::projectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3}));
}

// The two expected results can differ only where `v` lies exactly halfway between integers.
struct RoundCase {
    float v;
    float even, away;
};

TEST(MathUtil, RoundingHalfToEvenAndHalfAwayFromZero) {
    // 0.49999997 is the largest float below one half. Adding 0.5 to it in float arithmetic gives
    // 1, so rounding by adding a half and taking the floor would fail here. Near 8388606.5 and
    // -4194304.5 adjacent floats are 0.5 apart, the last range in which halves exist at all.
    const RoundCase cases[] = {{0.5f, 0, 1},
                               {1.5f, 2, 2},
                               {2.5f, 2, 3},
                               {-0.5f, 0, -1},
                               {-1.5f, -2, -2},
                               {-2.5f, -2, -3},
                               {2.4f, 2, 2},
                               {2.6f, 3, 3},
                               {-2.6f, -3, -3},
                               {0, 0, 0},
                               {7, 7, 7},
                               {-3.49f, -3, -3},
                               {0.49999997f, 0, 0},
                               {8388606.5f, 8388606, 8388607},
                               {-4194304.5f, -4194304, -4194305},
                               {1e9f, 1e9f, 1e9f}};
    for (auto& c : cases) {
        EXPECT_EQ(math::roundHalfEven(c.v), c.even) << c.v;
        EXPECT_EQ(math::roundHalfAway(c.v), c.away) << c.v;
        // Every value in the table fits an int, so these casts are well defined.
        EXPECT_EQ(math::roundToIntHalfEven(c.v), int(c.even)) << c.v;
        EXPECT_EQ(math::roundToIntHalfAway(c.v), int(c.away)) << c.v;
    }
}

TEST(MathUtil, RoundingIgnoresTheProcessorRoundingMode) {
    // Saved so that it can be put back before the first expectation. The results are kept in
    // variables meanwhile, and neither gtest nor later tests run under a changed mode.
    const int mode = std::fegetround();
    std::fesetround(FE_UPWARD);
    // std::nearbyint follows the mode and would return 3 here; likewise it would return 2 for the
    // 2.6 below.
    float up = math::roundHalfEven(2.4f);
    int upInt = math::roundToIntHalfEven(-2.5f);
    std::fesetround(FE_DOWNWARD);
    float down = math::roundHalfEven(2.6f);
    std::fesetround(mode);
    EXPECT_EQ(up, 2.f);
    EXPECT_EQ(upInt, -2);
    EXPECT_EQ(down, 3.f);
}

TEST(MathUtil, RoundingToIntSaturatesAndMapsNaNToZero) {
    // Converting a NaN or an out-of-range float to int is undefined in C++, so the helpers have to
    // sort these values out before the cast.
    EXPECT_EQ(math::roundToIntHalfEven(NAN), 0);
    EXPECT_EQ(math::roundToIntHalfAway(NAN), 0);
    EXPECT_EQ(math::roundToIntHalfEven(1e20f), INT_MAX);
    EXPECT_EQ(math::roundToIntHalfAway(-1e20f), INT_MIN);
    EXPECT_EQ(math::roundToIntHalfAway(INFINITY), INT_MAX);
    EXPECT_EQ(math::roundToIntHalfEven(-INFINITY), INT_MIN);
}

TEST(MathUtil, LookRotationAlongUpStillFacesTheDirection) {
    // Straight up and down: the up axis tips back or forward, as pitching there from +Z would.
    EXPECT_TRUE(same(math::lookRotation({0, 1, 0}), math::euler(-90, 0, 0)));
    // The direction need not have unit length. Looking down is a pitch of +90, looking up one of
    // -90.
    EXPECT_TRUE(same(math::lookRotation({0, -3, 0}), math::euler(90, 0, 0)));
    EXPECT_TRUE(same(math::lookRotation({0, 0, 1}), math::identity()));
    EXPECT_TRUE(same(math::lookRotation({1, 0, 0}), math::euler(0, 90, 0)));
    EXPECT_TRUE(same(math::lookRotation(Vec3(0)), math::identity())); // nothing to look along
    // An up parallel to the direction, or none at all: still a proper rotation facing the direction.
    for (Vec3 f : {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0.3f, 0.9f, 0.1f)})
        for (Vec3 u : {f, -f, Vec3(0)}) {
            // Parallel or zero up vectors give no usable sideways axis, as their cross product
            // with the direction is zero. Without a substitute axis the quaternion would fill with
            // NaN, which fails all three checks.
            Quat q = math::lookRotation(f, u);
            EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
            EXPECT_TRUE(near(q * math::forward(), glm::normalize(f)));
            EXPECT_NEAR(glm::dot(q * math::up(), q * math::forward()), 0.f, 1e-5f);
        }
}

TEST(MathUtil, EulerAnglesRoundTrip) {
    // The pitches stay outside 90..270, where a different triple of angles can describe the same
    // rotation and comparing axis by axis would fail.
    const Vec3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 180, 5},  {45, 270, 315},
                          {80, 10, 350}, {300, 359, 1}, {275, 90, 180}, {0.001f, 0, 359.99f}};
    for (Vec3 e : cases) {
        Vec3 back = math::toEuler(math::euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(sameAngle(back[i], e[i])) << e.x << "," << e.y << "," << e.z << " axis " << i;
            EXPECT_GE(back[i], 0.f);
            // The upper bound is strict. A tiny negative angle plus 360 can round to exactly 360
            // in float, so that case must end up as 0.
            EXPECT_LT(back[i], 360.f);
        }
    }
}

TEST(MathUtil, EulerAtTheGimbalLockKeepsTheRotation) {
    // With a pitch of 90 or 270, yaw and roll turn about the same axis and cannot be told apart
    // afterwards. The test therefore compares the rebuilt rotation, not the angles. 89.99 lies
    // just beside the lock, and the tolerance is wider than elsewhere.
    for (Vec3 e : {Vec3(90, 30, 40), Vec3(270, 30, 40), Vec3(-90, 0, 10), Vec3(89.99f, 15, 75)}) {
        Quat q = math::euler(e);
        EXPECT_TRUE(same(math::euler(math::toEuler(q)), q, 0.05f)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathUtil, QuaternionInterpolationTakesTheShorterWay) {
    Quat a = math::identity(), b = math::euler(0, 90, 0);
    EXPECT_TRUE(same(math::slerp(a, b, 0.5f), math::euler(0, 45, 0)));
    EXPECT_TRUE(same(math::nlerp(a, b, 0.5f), math::euler(0, 45, 0)));
    EXPECT_TRUE(same(math::nlerp(a, -b, 0.5f), math::euler(0, 45, 0))); // -b is the same rotation
    EXPECT_TRUE(same(math::slerp(a, -b, 0.5f), math::euler(0, 45, 0)));
    // The factor is clamped, so 3 stops at b.
    EXPECT_TRUE(same(math::slerp(a, b, 3.f), b));
    EXPECT_TRUE(same(math::rotateTowards(a, b, 30), math::euler(0, 30, 0)));
    // b is 90 degrees away, so a step of 120 ends on it exactly.
    EXPECT_TRUE(same(math::rotateTowards(a, b, 120), b));
    EXPECT_NEAR(math::angle(a, b), 90.f, 1e-3f);
    EXPECT_NEAR(math::angle(Vec3(0, 0, 1), Vec3(1, 0, 0)), 90.f, 1e-3f);
    // A zero vector has no direction; the result is a plain 0 instead of NaN.
    EXPECT_EQ(math::angle(Vec3(0), Vec3(1, 0, 0)), 0.f);
}

TEST(MathUtil, FromToRotationIncludingOppositeDirections) {
    // For opposite directions the cross product is zero and a turning axis must be chosen. There
    // is one such pair along each of x, y and z, so a single fixed axis would fail on the pair
    // parallel to it. The last pair checks directions that are not of unit length.
    for (auto [from, to] :
         {std::pair{Vec3(0, 0, 1), Vec3(1, 0, 0)}, std::pair{Vec3(0, 0, 1), Vec3(0, 0, -1)},
          std::pair{Vec3(0, 1, 0), Vec3(0, -1, 0)}, std::pair{Vec3(1, 0, 0), Vec3(-1, 0, 0)},
          std::pair{Vec3(2, 0, 0), Vec3(0, 0, 5)}})
        EXPECT_TRUE(near(math::fromToRotation(from, to) * glm::normalize(from), glm::normalize(to)));
    EXPECT_TRUE(same(math::fromToRotation(Vec3(0), Vec3(1, 0, 0)), math::identity()));
}

TEST(MathUtil, SmoothDampSettlesWithoutOvershooting) {
    float x = 0, v = 0;
    // 200 steps of 0.02 s make 4 s, over thirteen times the smoothing time of 0.3. `v` is passed
    // by reference and carries the velocity from one call to the next, so it must not be reset in
    // the loop.
    for (int i = 0; i < 200; ++i) {
        float next = math::smoothDamp(x, 10.f, v, 0.3f, 0.02f);
        EXPECT_GE(next, x);
        EXPECT_LE(next, 10.f);
        x = next;
    }
    EXPECT_NEAR(x, 10.f, 0.01f);
    float still = 0;
    // A time step of zero leaves the value where it is and must not be divided by.
    EXPECT_EQ(math::smoothDamp(3.f, 10.f, still, 0.3f, 0.f), 3.f);
}

TEST(MathUtil, PerlinNoiseStaysInZeroToOneAndVariesSmoothly) {
    // Started the wrong way round, so that the first sample replaces both.
    float lo = 1, hi = 0;
    // The uneven steps put the samples at many different offsets within the lattice cells, about
    // 66,000 in all.
    for (float x = -50; x < 50; x += 0.37f)
        for (float y = -50; y < 50; y += 0.41f) {
            float n = math::perlin(x, y);
            ASSERT_GE(n, 0.f);
            ASSERT_LE(n, 1.f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            // A step of 0.001 may change the noise by no more than 0.01, which would expose a jump
            // at a cell border.
            EXPECT_NEAR(math::perlin(x + 1e-3f, y), n, 0.01f);
        }
    // Guards against noise that stays in range merely by being nearly flat.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_FLOAT_EQ(math::perlin(3, -7), 0.5f); // the lattice points sit at the middle
}

TEST(MathUtil, PerlinNoiseCopesWithHugeAndNonFiniteInput) {
    // 3e9 is beyond the largest int, 2147483647, so a lattice index cannot come from a plain cast.
    for (auto [x, y] : {std::pair{3e9f, 7.5f}, std::pair{-3e9f, -1e12f}, std::pair{NAN, 1.f},
                        std::pair{1.f, INFINITY}, std::pair{-INFINITY, NAN}}) {
        float n = math::perlin(x, y);
        // Comparisons with NaN are false, so this also demands an ordinary number for NaN and
        // infinite input.
        EXPECT_GE(n, 0.f) << x << "," << y;
        EXPECT_LE(n, 1.f) << x << "," << y;
    }
    // Far from the origin the noise still varies.
    EXPECT_NE(math::perlin(1e6f + 0.3f, 0.6f), math::perlin(1e6f + 0.7f, 0.2f));
}

} // namespace
