/*
 * Checks the helpers that build animation clips in code from the rest pose of a rig. A test builds
 * a small two-joint arm, reads a joint from it as a RigJoint, hands that to addPoses, addRest or
 * keyCycle, and samples the resulting tracks directly. Only the cycle test also plays its clip
 * through an Animation component. The path stored in the RigJoint links the steps: it names the
 * track that gets the keys and later finds the joint to move. The last two tests cover the length
 * check and the easing curves, which need no rig.
 */
#include "AnimFixture.h"

#include "engine/anim/ClipAuthoring.h"

#include <cmath>

using namespace eng;

namespace {

class Authoring : public AnimFixture {
  protected:
    // A two-joint arm: the root turned 90° about y, an elbow 1 m out, turned 30° about x.
    Object& arm() {
        Object& root = scene.createObject("Arm");
        root.transform().setLocalRotation(math::euler(0, 90, 0));
        Object& elbow = scene.createObject("Elbow", &root);
        elbow.transform().setLocalPosition(Vec3(0, 0, 1));
        elbow.transform().setLocalRotation(math::euler(30, 0, 0));
        return root;
    }
    // The track must exist: track returns null for a path that was never keyed, and this reads
    // through the pointer unchecked.
    static Vec3 pos(const AnimationClip& c, const char* path, float t) {
        return c.track(path)->position.sample(t);
    }
    static Quat rot(const AnimationClip& c, const char* path, float t) {
        return c.track(path)->rotation.sample(t);
    }
};

TEST_F(Authoring, JointsReadTheirRestPoseAndMissingRequiredOnesAreLogged) {
    Object& root = arm();
    // The empty path stands for the root object itself.
    RigJoint self = ClipAuthoring::joint(root, "");
    RigJoint elbow = ClipAuthoring::joint(root, "Elbow");
    EXPECT_TRUE(self.present);
    EXPECT_LT(math::angle(self.rotation, math::euler(0, 90, 0)), 0.01f);
    EXPECT_TRUE(elbow.present);
    EXPECT_EQ(elbow.path, "Elbow");
    // The rest pose is local to the parent. In world space the root's 90° turn would put the elbow
    // at about (1, 0, 0).
    EXPECT_EQ(elbow.position, Vec3(0, 0, 1));
    EXPECT_LT(math::angle(elbow.rotation, math::euler(30, 0, 0)), 0.01f);

    EXPECT_FALSE(ClipAuthoring::joint(root, "Hand", false).present);
    EXPECT_FALSE(Log::contains("no joint 'Hand'")); // optional: silent
    EXPECT_FALSE(ClipAuthoring::joint(root, "Wrist").present);
    EXPECT_TRUE(Log::contains("Clip authoring: 'Arm' has no joint 'Wrist'"));
}

TEST_F(Authoring, PosesAreKeyedRelativeToTheRestPoseAndEasedBetween) {
    RigJoint elbow = ClipAuthoring::joint(arm(), "Elbow");
    auto clip = ClipAuthoring::makeClip("reach", WrapMode::Once, 1.f);
    EXPECT_EQ(clip->name(), "reach");
    EXPECT_EQ(clip->wrapMode(), WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
    // A pose is a time, an offset and Euler angles in degrees; empty braces mean no change from
    // rest.
    ClipAuthoring::addPoses(*clip, elbow, {{0.f, {}, {}}, {1.f, {0, 0.5f, 0}, {0, 0, 40}}});
    // Each pose sits on the rest pose: the offset adds to the rest position, the angles turn after the rest
    // rotation.
    EXPECT_EQ(pos(*clip, "Elbow", 0.f), Vec3(0, 0, 1));
    EXPECT_LT(glm::length(pos(*clip, "Elbow", 1.f) - Vec3(0, 0.5f, 1)), 1e-6f);
    // Quaternion products depend on their order, so turns about two different axes show that the
    // pose is applied in the axes of the rested joint. Swapping the factors gives another
    // rotation.
    EXPECT_LT(math::angle(rot(*clip, "Elbow", 1.f), math::euler(30, 0, 0) * math::euler(0, 0, 40)), 0.01f);
    // Eased: a quarter of the way in time is less than a quarter of the way in space.
    EXPECT_LT(pos(*clip, "Elbow", 0.25f).y, 0.5f * 0.25f);
    EXPECT_GT(pos(*clip, "Elbow", 0.25f).y, 0.f);

    auto linear = ClipAuthoring::makeClip("linear", WrapMode::Once, 1.f);
    // The last argument turns easing off: a quarter of the time gives a quarter of the 0.5 m,
    // 0.125, and the two poses stay two keys.
    ClipAuthoring::addPoses(*linear, elbow, {{0.f, {}, {}}, {1.f, {0, 0.5f, 0}, {}}}, false);
    EXPECT_NEAR(pos(*linear, "Elbow", 0.25f).y, 0.125f, 1e-6f);
    EXPECT_EQ(linear->track("Elbow")->position.keys.size(), 2u);
}

TEST_F(Authoring, RestPinsAJointAndAbsentJointsAreSkipped) {
    Object& root = arm();
    RigJoint elbow = ClipAuthoring::joint(root, "Elbow");
    // An absent joint is still a usable value. The three helpers below must accept it and add
    // nothing, so a clip can be written for rigs that lack an optional part.
    RigJoint hand = ClipAuthoring::joint(root, "Hand", false);
    auto clip = ClipAuthoring::makeClip("hold", WrapMode::Loop, 2.f);
    ClipAuthoring::addRest(*clip, elbow, 2.f);
    ClipAuthoring::addRest(*clip, hand, 2.f);
    ClipAuthoring::addPoses(*clip, hand, {{0.f, {}, {}}, {1.f, {1, 0, 0}, {}}});
    ClipAuthoring::keyCycle(*clip, hand, 2.f, [](float, Vec3& o, Vec3&) { o.x = 1.f; });
    // Null rather than an empty track: skipping a joint leaves no trace of it in the clip.
    EXPECT_EQ(clip->track("Hand"), nullptr);
    ASSERT_NE(clip->track("Elbow"), nullptr);
    EXPECT_EQ(pos(*clip, "Elbow", 0.f), Vec3(0, 0, 1));
    EXPECT_EQ(pos(*clip, "Elbow", 2.f), Vec3(0, 0, 1));
    EXPECT_LT(math::angle(rot(*clip, "Elbow", 1.f), math::euler(30, 0, 0)), 0.01f);
}

TEST_F(Authoring, CyclesSampleThePhaseAndCloseTheLoop) {
    RigJoint elbow = ClipAuthoring::joint(arm(), "Elbow");
    auto clip = ClipAuthoring::makeClip("wave", WrapMode::Loop, 2.f);
    ClipAuthoring::keyCycle(*clip, elbow, 2.f, [](float p, Vec3& o, Vec3& e) {
        o.y = std::sin(2.f * math::kPi * p);
        // This angle does not come back by itself: it is 0 at phase 0 but would be 20 at phase 1.
        // The rotations at both ends agree only if the last key copies the first instead of
        // sampling phase 1.
        e.x = 20.f * p;
    });
    const auto& keys = clip->track("Elbow")->position.keys;
    // One key more than the cycle has steps, for the closing key at the full length.
    ASSERT_EQ(int(keys.size()), ClipAuthoring::kCycleKeys + 1);
    EXPECT_FLOAT_EQ(keys.back().time, 2.f);
    EXPECT_NEAR(pos(*clip, "Elbow", 0.5f).y, 1.f, 1e-5f); // a quarter through the cycle
    // The last key repeats the first, so the loop has no seam.
    EXPECT_EQ(pos(*clip, "Elbow", 0.f), pos(*clip, "Elbow", 2.f));
    EXPECT_LT(math::angle(rot(*clip, "Elbow", 0.f), rot(*clip, "Elbow", 2.f)), 0.01f);

    // This is a second arm, not the one the clip was made from. The clip still fits, because its
    // track finds the joint by the path "Elbow".
    Animation& a = arm().addComponent<Animation>();
    a.addClip(clip);
    a.play("wave");
    engine.runFrames(30, kDt); // half a second
    // Half a second of the 2 s cycle is phase 0.25, the top of the sine. The curve is flat there,
    // so being one frame off would change y by only about 0.001.
    EXPECT_NEAR(a.object().transform().find("Elbow")->localPosition().y, 1.f, 0.05f);
}

TEST_F(Authoring, BadLengthsFallBackWithALogLine) {
    struct Case {
        float seconds, expected;
    };
    // Only the first length is usable. Negative, zero, NaN and infinite ones give the fallback of
    // 1, and the count of 4 below shows that the good one logs nothing.
    const Case cases[] = {{0.7f, 0.7f}, {-1.f, 1.f}, {0.f, 1.f}, {NAN, 1.f}, {INFINITY, 1.f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ClipAuthoring::length(c.seconds, "wave length", 1.f), c.expected) << c.seconds;
    EXPECT_EQ(Log::count("Clip authoring: wave length of"), 4);
    EXPECT_TRUE(Log::contains("Clip authoring: wave length of -1 refused; using 1"));
}

TEST_F(Authoring, EasingCurvesRunFromZeroToOne) {
    // Both functions must keep the same signature, or the braced list has no single pointer type.
    for (auto curve : {&ClipAuthoring::smooth, &ClipAuthoring::easeOut}) {
        EXPECT_FLOAT_EQ(curve(0.f), 0.f);
        EXPECT_FLOAT_EQ(curve(1.f), 1.f);
        float previous = 0.f;
        for (int i = 1; i <= 10; ++i) {
            float v = curve(0.1f * float(i));
            // Strictly rising, so eased motion never stops or runs backwards between two poses.
            EXPECT_GT(v, previous);
            previous = v;
        }
    }
    EXPECT_FLOAT_EQ(ClipAuthoring::smooth(0.5f), 0.5f);
    EXPECT_GT(ClipAuthoring::easeOut(0.5f), 0.5f); // fast start
}

} // namespace
