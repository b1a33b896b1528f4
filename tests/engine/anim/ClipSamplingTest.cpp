/*
 * Checks clips as plain data, without a scene or a playing component: how keys are stored, how a
 * track is sampled between them, and how a playback time is mapped onto the clip. Two
 * parameterised suites hold the tables for sampling and wrapping. The remaining tests cover
 * rotation blending, key order, refused input and the clip length, which wrapTime depends on.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Nothing is called through this name here, since no clip is played; the tests look only at
// whether and when the event is stored.
const MethodName kStep{"Step"};

struct SampleCase {
    // Printed on failure, because the numbers alone do not say which rule broke.
    const char* label;
    Interpolation interpolation;
    float t;
    float expected;
};

class ClipSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ClipSampling, PositionBetweenAndOutsideKeys) {
    const SampleCase& c = GetParam();
    AnimationClip clip("c");
    clip.addPositionKey("a", 0.f, Vec3(0, 0, 0));
    clip.addPositionKey("a", 1.f, Vec3(10, 0, 0));
    // The second span runs backwards and is shorter than the first, so using the wrong pair of
    // keys shows in the result.
    clip.addPositionKey("a", 2.f, Vec3(4, 0, 0));
    clip.setInterpolation("a", Channel::Position, c.interpolation);
    EXPECT_NEAR(clip.track("a")->position.sample(c.t).x, c.expected, 1e-4f) << c.label;
}

// Linear at 1.5 is halfway from 10 to 4, so 7. Step keeps the value of the last key reached: still
// 0 at 0.99, 10 from exactly 1 on. Outside the keys both modes hold the nearest end value and do
// not extrapolate.
INSTANTIATE_TEST_SUITE_P(Keys, ClipSampling,
                         ::testing::Values(SampleCase{"linear quarter", Interpolation::Linear, 0.25f, 2.5f},
                                           SampleCase{"linear second span", Interpolation::Linear, 1.5f, 7.f},
                                           SampleCase{"linear on a key", Interpolation::Linear, 1.f, 10.f},
                                           SampleCase{"before first", Interpolation::Linear, -1.f, 0.f},
                                           SampleCase{"after last", Interpolation::Linear, 5.f, 4.f},
                                           SampleCase{"step holds previous", Interpolation::Step, 0.99f, 0.f},
                                           SampleCase{"step on a key", Interpolation::Step, 1.f, 10.f},
                                           SampleCase{"step second span", Interpolation::Step, 1.7f, 10.f},
                                           SampleCase{"step after last", Interpolation::Step, 3.f, 4.f}));

TEST(ClipKeys, RotationTakesTheShortWayAndStaysUnit) {
    AnimationClip clip("r");
    clip.addEulerKey("", 0.f, Vec3(0, 170, 0));
    clip.addEulerKey("", 1.f, Vec3(0, -170, 0)); // 20 degrees apart across 180
    // The two quaternions point almost opposite ways, with a dot product of about -0.98, though
    // the rotations are only 20 degrees apart. Blending them without flipping one sign would give
    // no turn at all instead of 180 degrees.
    Quat mid = clip.track("")->rotation.sample(0.5f);
    EXPECT_NEAR(glm::length(mid), 1.f, 1e-5f);
    EXPECT_NEAR(math::angle(mid, math::euler(0, 180, 0)), 0.f, 0.05f);
}

TEST(ClipKeys, KeysInsertInTimeOrderAndReplaceAtTheSameTime) {
    AnimationClip clip("k");
    clip.addPositionKey("", 2.f, Vec3(2));
    clip.addPositionKey("", 0.f, Vec3(0));
    clip.addPositionKey("", 1.f, Vec3(1));
    // The same time again replaces the value 1 by 5, so four calls leave three keys.
    clip.addPositionKey("", 1.f, Vec3(5));
    const auto& keys = clip.track("")->position.keys;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].time, 1.f);
    EXPECT_EQ(keys[1].value.x, 5.f);
    EXPECT_FLOAT_EQ(clip.length(), 2.f);
}

TEST(ClipKeys, BadKeysAreRefusedWithALogLine) {
    Log::setEcho(false);
    // There is no fixture here to empty the log, and the count below must see only this test's
    // lines.
    Log::clear();
    AnimationClip clip("bad");
    clip.addPositionKey("", -1.f, Vec3(0));
    clip.addPositionKey("", 0.5f, Vec3(NAN, 0, 0));
    clip.addRotationKey("", 0.5f, Quat(0, 0, 0, 0));
    clip.addEvent(INFINITY, kStep);
    clip.setLength(-2.f);
    // A refused key must not leave an empty track behind.
    EXPECT_EQ(clip.track(""), nullptr);
    EXPECT_TRUE(clip.events().empty());
    EXPECT_FLOAT_EQ(clip.length(), 0.f);
    // Five bad calls, and none may be refused silently.
    EXPECT_GE(Log::count("Clip 'bad'"), 5);
}

struct WrapCase {
    WrapMode mode;
    float t;
    float expected;
};

class ClipWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ClipWrap, PlaybackTimeMapsOntoTheClip) {
    AnimationClip clip("w");
    // No length is set, so the last key makes the clip 2 s long.
    clip.addPositionKey("", 0.f, Vec3(0));
    clip.addPositionKey("", 2.f, Vec3(2, 0, 0));
    EXPECT_NEAR(clip.wrapTime(GetParam().t, GetParam().mode), GetParam().expected, 1e-5f);
}

// Looping is a true modulo: exactly two lengths, 4, gives 0 and not 2, and -0.5 counts back from
// the end to 1.5, where fmod would return -0.5. Once and ClampForever hold the end at 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, ClipWrap,
    ::testing::Values(WrapCase{WrapMode::Loop, 0.5f, 0.5f}, WrapCase{WrapMode::Loop, 2.5f, 0.5f},
                      WrapCase{WrapMode::Loop, 4.f, 0.f}, WrapCase{WrapMode::Loop, -0.5f, 1.5f},
                      WrapCase{WrapMode::Once, 2.5f, 2.f}, WrapCase{WrapMode::Once, -1.f, 0.f},
                      WrapCase{WrapMode::ClampForever, 7.f, 2.f},
                      WrapCase{WrapMode::ClampForever, 1.25f, 1.25f}));

TEST(ClipKeys, ExplicitLengthOverridesTheKeys) {
    AnimationClip clip("l");
    clip.addPositionKey("", 0.f, Vec3(0));
    clip.addPositionKey("", 1.f, Vec3(1));
    clip.addEvent(1.5f, kStep);
    EXPECT_FLOAT_EQ(clip.length(), 1.5f); // events count towards the derived length
    clip.setLength(3.f);
    EXPECT_FLOAT_EQ(clip.length(), 3.f);
    // Shows that wrapTime uses the explicit length: with the derived one, 2.5 would be cut to 1.5.
    EXPECT_FLOAT_EQ(clip.wrapTime(2.5f, WrapMode::Once), 2.5f);
}

} // namespace
