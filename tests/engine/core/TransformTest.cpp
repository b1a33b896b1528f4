// Transform maths: reparenting, Euler order, looking at points, rotating, and local/world conversions.
#include "CoreFixture.h"

#include <glm/gtc/epsilon.hpp>
#include <limits>

using eng::Quat;
using eng::Space;
using eng::Vec3;
namespace math = eng::math;

namespace {

::testing::AssertionResult near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    // Each component is compared on its own. A NaN in either vector fails the comparison, so a
    // broken pose cannot pass as near.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult same(const Quat& a, const Quat& b) {
    float d = math::angle(a, b);
    // A NaN angle is not below the limit either and ends in the failure branch.
    if (d < 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees";
}

class TransformTest : public CoreFixture {
  protected:
    // Parent at (10, 0, 0), turned 90 degrees right, scaled by 2.
    eng::Transform& makeParent() {
        eng::Transform& p = scene.createObject("P").transform();
        p.setPosition({10, 0, 0});
        p.setEulerAngles({0, 90, 0});
        // With this pose a local {0, 0, 1} is scaled to {0, 0, 2}, turned to {2, 0, 0} and moved
        // to {12, 0, 0}. Many expected values below rest on that. Local +X points along world -Z.
        p.setLocalScale(Vec3(2));
        return p;
    }
};

// One move into or out of the parent made by makeParent, with the pose expected afterwards. The
// world and local values are both checked, since keeping one generally changes the other.
struct ReparentCase {
    const char* name;
    bool toParent; // under the parent, or from under it back to the root
    bool keepWorld;
    Vec3 world;
    Vec3 local;
    Vec3 forward; // world forward afterwards
    Vec3 lossyScale;
};

std::ostream& operator<<(std::ostream& os, const ReparentCase& c) { return os << c.name; }

class Reparent : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {};

TEST_P(Reparent, KeepsTheWorldOrTheLocalPose) {
    const ReparentCase& c = GetParam();
    eng::Transform& p = makeParent();
    eng::Transform& t = scene.createObject("C").transform();
    if (c.toParent) {
        // Starts at the root, unturned and unscaled, so its world and local poses are the same
        // before the move.
        t.setPosition({10, 0, 5});
    } else {
        // Attached without keeping the world pose, so the child takes over the parent's turn and
        // scale before its local position is set.
        t.setParent(&p, false);
        t.setLocalPosition({0, 0, 1}); // world (12, 0, 0), facing +X
    }
    t.setParent(c.toParent ? &p : nullptr, c.keepWorld);
    EXPECT_EQ(t.parent(), c.toParent ? &p : nullptr);
    EXPECT_TRUE(near(t.position(), c.world));
    EXPECT_TRUE(near(t.localPosition(), c.local));
    EXPECT_TRUE(near(t.forward(), c.forward));
    EXPECT_TRUE(near(t.lossyScale(), c.lossyScale));
}

// Keeping the world pose under the parent, the offset {0, 0, 5} is turned back to {-5, 0, 0} and
// halved to {-2.5, 0, 0}. Keeping the local pose, {10, 0, 5} is doubled to {20, 0, 10}, turned to
// {10, 0, -20} and moved to {20, 0, -20}. On the way out, the kept world pose brings the scale of
// 2 along, while the kept local pose returns to scale 1.
INSTANTIATE_TEST_SUITE_P(
    Core, Reparent,
    ::testing::Values(
        ReparentCase{"underKeepingWorld", true, true, {10, 0, 5}, {-2.5f, 0, 0}, {0, 0, 1}, Vec3(1)},
        ReparentCase{"underKeepingLocal", true, false, {20, 0, -20}, {10, 0, 5}, {1, 0, 0}, Vec3(2)},
        ReparentCase{"outKeepingWorld", false, true, {12, 0, 0}, {12, 0, 0}, {1, 0, 0}, Vec3(2)},
        ReparentCase{"outKeepingLocal", false, false, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, Vec3(1)}),
    [](const ::testing::TestParamInfo<ReparentCase>& i) { return std::string(i.param.name); });

TEST_F(TransformTest, AChildFollowsItsParentAndNoticesTheMove) {
    eng::Transform& p = makeParent();
    eng::Transform& c = scene.createObject("C", &p.object()).transform();
    c.setLocalPosition({0, 0, 1});
    EXPECT_TRUE(near(c.position(), {12, 0, 0}));
    // The child's own local pose is not touched after this, so a changed version can only come
    // from the parent's move.
    uint32_t v = c.version();
    p.setPosition({0, 5, 0});
    EXPECT_NE(c.version(), v);
    EXPECT_TRUE(near(c.position(), {2, 5, 0}));
    // Without the turn, the scaled offset of 2 points along +Z again, giving {0, 5, 2}.
    p.setEulerAngles({0, 0, 0});
    EXPECT_TRUE(near(c.position(), {0, 5, 2}));
}

TEST_F(TransformTest, AParentCannotBecomeItsOwnDescendant) {
    eng::Object& a = scene.createObject("a");
    eng::Object& b = scene.createObject("b", &a);
    eng::Object& c = scene.createObject("c", &b);
    // The move would close a loop of parents, so it is refused and a stays at the root with its
    // tree unchanged.
    a.transform().setParent(&c.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(c.transform().isChildOf(a.transform()));
    EXPECT_EQ(&c.transform().root(), &a.transform());
    // A path goes down one name for each slash. A missing name gives null, as does a child index
    // below zero or past the end.
    EXPECT_EQ(a.transform().find("b/c"), &c.transform());
    EXPECT_EQ(a.transform().find("b/x"), nullptr);
    EXPECT_EQ(a.transform().child(1), nullptr);
    EXPECT_EQ(a.transform().child(-1), nullptr);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    eng::Object& p = scene.createObject("p");
    eng::Object& a = scene.createObject("a", &p);
    eng::Object& b = scene.createObject("b", &p);
    eng::Object& c = scene.createObject("c", &p);
    // The order a, b, c becomes c, a, b, so the others shift back by one place.
    c.transform().setSiblingIndex(0);
    EXPECT_EQ(p.transform().child(0), &c.transform());
    EXPECT_EQ(a.transform().siblingIndex(), 1);
    // An index past the end is cut to the last place, which leaves c, b, a.
    a.transform().setSiblingIndex(99);
    EXPECT_EQ(p.transform().child(2), &a.transform());
    EXPECT_EQ(b.transform().siblingIndex(), 1);
}

// A rotation in degrees, a vector to turn by it and the expected result.
struct EulerCase {
    const char* name;
    Vec3 euler;
    Vec3 in;
    Vec3 out;
};

std::ostream& operator<<(std::ostream& os, const EulerCase& c) { return os << c.name; }

// Only the maths functions are used here, so this suite needs no engine or scene.
class EulerOrder : public ::testing::TestWithParam<EulerCase> {};

// Degrees, about Z first, then X, then Y, left-handed with +Z forward.
TEST_P(EulerOrder, RotatesZThenXThenY) {
    const EulerCase& c = GetParam();
    EXPECT_TRUE(near(math::euler(c.euler) * c.in, c.out));
}

// The rows named "Before" give a different result if the order is swapped. In xBeforeY the pitch
// sends +Z to -Y, which the yaw leaves alone, while yaw first would end at +X. In zBeforeX the
// roll sends +X to +Y and the pitch takes that to +Z, while pitch first would end at +Y.
INSTANTIATE_TEST_SUITE_P(Core, EulerOrder,
                         ::testing::Values(EulerCase{"pitchDownward", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                           EulerCase{"yawRight", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
                                           EulerCase{"rollLeft", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
                                           EulerCase{"xBeforeY", {90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
                                           EulerCase{"zBeforeX", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
                                           EulerCase{"zBeforeY", {0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
                                           EulerCase{"negativeYaw", {0, -90, 0}, {0, 0, 1}, {-1, 0, 0}}),
                         [](const ::testing::TestParamInfo<EulerCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TransformTest, TheAxesFollowTheRotation) {
    eng::Transform& t = scene.createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    // In this left-handed system a turn to the right takes the right axis from +X to -Z.
    EXPECT_TRUE(near(t.right(), {0, 0, -1}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
    EXPECT_TRUE(near(t.eulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, EulerAnglesUnderAParentAreWorldAngles) {
    eng::Transform& p = makeParent();
    eng::Transform& c = scene.createObject("C", &p.object()).transform();
    c.setEulerAngles({10, 20, 30});
    EXPECT_TRUE(near(c.eulerAngles(), {10, 20, 30}, 1e-3f));
    // Yaw is applied last, so the parent's 90 degrees only come off the Y angle: 20 - 90 = -70,
    // reported as 290. Pitch and roll stay as they were. The tolerance is wider because the angles
    // are worked back from a rotation.
    EXPECT_TRUE(near(c.localEulerAngles(), {10, 290, 30}, 1e-3f));
}

// A viewpoint, a target and an up hint, with the two axes expected after looking. The up hint only
// sets the roll, so the resulting up can differ from it.
struct LookCase {
    const char* name;
    Vec3 from, target, worldUp;
    Vec3 forward, up;
};

std::ostream& operator<<(std::ostream& os, const LookCase& c) { return os << c.name; }

class LookAt : public TransformTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookAt, TurnsTheForwardAxisOntoThePoint) {
    const LookCase& c = GetParam();
    eng::Transform& p = makeParent(); // looking works in world space whatever the parent
    eng::Transform& t = scene.createObject("t", &p.object()).transform();
    // Sets a world position, so the target and the expected axes need no conversion through the
    // turned and scaled parent.
    t.setPosition(c.from);
    t.lookAt(c.target, c.worldUp);
    EXPECT_TRUE(near(t.forward(), c.forward));
    EXPECT_TRUE(near(t.up(), c.up));
    // The up axis must be square to the view direction even when the hint is not.
    EXPECT_NEAR(glm::dot(t.forward(), t.up()), 0.f, 1e-5f);
    EXPECT_TRUE(near(t.position(), c.from));
}

const Vec3 kUp{0, 1, 0};
// In upAndRight the part of the hint along the view is removed: {0, 1, 0} less {0.5, 0.5, 0}
// leaves {-0.5, 0.5, 0}, which is then brought to length 1. Looking straight up or down leaves
// nothing of the hint, so up falls back to -Z or +Z, the same as pitching an unturned object by 90
// degrees.
INSTANTIATE_TEST_SUITE_P(
    Core, LookAt,
    ::testing::Values(LookCase{"ahead", {1, 2, 3}, {1, 2, 10}, kUp, {0, 0, 1}, {0, 1, 0}},
                      LookCase{"right", {0, 0, 0}, {5, 0, 0}, kUp, {1, 0, 0}, {0, 1, 0}},
                      LookCase{"behind", {0, 0, 0}, {0, 0, -3}, kUp, {0, 0, -1}, {0, 1, 0}},
                      LookCase{"upAndRight",
                               {0, 0, 0},
                               {1, 1, 0},
                               kUp,
                               {0.70710678f, 0.70710678f, 0},
                               {-0.70710678f, 0.70710678f, 0}},
                      LookCase{"straightUp", {0, 0, 0}, {0, 10, 0}, kUp, {0, 1, 0}, {0, 0, -1}},
                      LookCase{"straightDown", {0, 0, 0}, {0, -10, 0}, kUp, {0, -1, 0}, {0, 0, 1}},
                      LookCase{"rolledByItsUp", {0, 0, 0}, {0, 0, 4}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

TEST_F(TransformTest, LookingAtItsOwnPositionChangesNothing) {
    eng::Transform& t = scene.createObject("t").transform();
    t.setPosition({1, 1, 1});
    t.setEulerAngles({0, 45, 0});
    // The direction to the target has zero length and cannot be normalized, so the old rotation
    // has to stay.
    t.lookAt({1, 1, 1});
    EXPECT_TRUE(same(t.rotation(), math::euler(0, 45, 0)));
}

TEST_F(TransformTest, RotatingInSelfOrWorldSpace) {
    eng::Transform& self = scene.createObject("self").transform();
    eng::Transform& world = scene.createObject("world").transform();
    for (eng::Transform* t : {&self, &world})
        t->setEulerAngles({0, 90, 0});
    self.rotate({90, 0, 0}, Space::Self);   // pitches about its own right axis
    world.rotate({90, 0, 0}, Space::World); // about the world X axis, its forward
    // After the yaw its own right axis is world -Z, and pitching about that takes the forward axis
    // from +X down to -Y.
    EXPECT_TRUE(near(self.forward(), {0, -1, 0}));
    EXPECT_TRUE(near(world.forward(), {1, 0, 0}));
    // The forward axis lies on the world X axis and does not move, so the turn shows only in up,
    // which goes from +Y to +Z.
    EXPECT_TRUE(near(world.up(), {0, 0, 1}));

    eng::Transform& axis = scene.createObject("axis").transform();
    axis.rotate({0, 1, 0}, 90, Space::World);
    EXPECT_TRUE(near(axis.forward(), {1, 0, 0}));
    axis.rotate({0, 0, 0}, 90); // no axis: no turn
    EXPECT_TRUE(near(axis.forward(), {1, 0, 0}));
}

TEST_F(TransformTest, RotateAroundAPointMovesAndTurns) {
    eng::Transform& t = scene.createObject("t").transform();
    t.setPosition({0, 0, 5});
    // The same turn applies to the offset from the point and to the object's own rotation, so it
    // still faces away from the centre afterwards.
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(t.position(), {5, 0, 0}));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

TEST_F(TransformTest, TranslateInSelfOrWorldSpace) {
    eng::Transform& t = scene.createObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    // The space defaults to the object's own, so two units forward move it along world +X.
    t.translate({0, 0, 2});
    EXPECT_TRUE(near(t.position(), {2, 0, 0}));
    t.translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(near(t.position(), {2, 0, 2}));
}

// A pair of opposite conversions, held as member pointers so that one test body can run all three
// kinds.
struct ConvertCase {
    const char* name;
    Vec3 (eng::Transform::*toWorld)(const Vec3&) const;
    Vec3 (eng::Transform::*toLocal)(const Vec3&) const;
    Vec3 local;
    Vec3 world;
};

std::ostream& operator<<(std::ostream& os, const ConvertCase& c) { return os << c.name; }

class Conversions : public TransformTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(Conversions, GoBothWays) {
    const ConvertCase& c = GetParam();
    eng::Transform& p = makeParent();
    // The brackets around the member pointer are needed, because a call binds tighter than the .*
    // operator.
    EXPECT_TRUE(near((p.*c.toWorld)(c.local), c.world));
    EXPECT_TRUE(near((p.*c.toLocal)(c.world), c.local));
    // Converting there and back must return the start for vectors off the axes too, and for zero.
    for (Vec3 v : {Vec3(1, 2, 3), Vec3(-4, 0.5f, 7), Vec3(0)})
        EXPECT_TRUE(near((p.*c.toLocal)((p.*c.toWorld)(v)), v));
}

// The same local {0, 0, 1} tells the three kinds apart. A point is scaled, turned and moved to
// {12, 0, 0}, a direction is only turned to {1, 0, 0}, and a vector is scaled and turned to {2, 0,
// 0}.
INSTANTIATE_TEST_SUITE_P(Core, Conversions,
                         ::testing::Values(ConvertCase{"point",
                                                       &eng::Transform::transformPoint,
                                                       &eng::Transform::inverseTransformPoint,
                                                       {0, 0, 1},
                                                       {12, 0, 0}},
                                           ConvertCase{"directionIgnoresScale",
                                                       &eng::Transform::transformDirection,
                                                       &eng::Transform::inverseTransformDirection,
                                                       {0, 0, 1},
                                                       {1, 0, 0}},
                                           ConvertCase{"vectorIsScaled",
                                                       &eng::Transform::transformVector,
                                                       &eng::Transform::inverseTransformVector,
                                                       {0, 0, 1},
                                                       {2, 0, 0}}),
                         [](const ::testing::TestParamInfo<ConvertCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TransformTest, ConversionsChainThroughTheHierarchy) {
    eng::Transform& p = makeParent();
    eng::Transform& c = scene.createObject("C", &p.object()).transform();
    c.setLocalPosition({0, 0, 1});
    // Two yaws of 90 degrees add up to 180, so the child faces -Z. It sits at {12, 0, 0} and
    // inherits the scale of 2, so one local unit forward lands at {12, 0, -2}.
    c.setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(c.transformPoint({0, 0, 1}), {12, 0, -2}));
    EXPECT_TRUE(near(c.inverseTransformPoint({12, 0, -2}), {0, 0, 1}));
    EXPECT_TRUE(near(c.forward(), {0, 0, -1}));
    // The matrix must agree with transformPoint. The helper takes Vec3, so only x, y and z are
    // compared.
    EXPECT_TRUE(near(c.localToWorld() * eng::Vec4(0, 0, 1, 1), eng::Vec4(12, 0, -2, 1)));
    EXPECT_TRUE(near(eng::Vec3(c.worldToLocal() * eng::Vec4(12, 0, -2, 1)), {0, 0, 1}));
}

TEST_F(TransformTest, NonFiniteValuesAreRefusedWithALogLine) {
    eng::Transform& t = scene.createObject("target").transform();
    t.setPosition({1, 2, 3});
    t.setEulerAngles({0, 90, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // One bad component refuses the whole value. Taking over the finite zeros would also lose the
    // position {1, 2, 3}.
    t.setPosition({nan, 0, 0});
    t.setLocalPosition({0, inf, 0});
    t.translate({0, 0, nan});
    t.setRotation(Quat(nan, 0, 0, 0));
    t.setEulerAngles({0, inf, 0});
    t.setLocalScale({1, nan, 1});
    t.lookAt({nan, 0, 0});
    t.rotate({0, 1, 0}, nan);
    EXPECT_TRUE(near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(same(t.rotation(), math::euler(0, 90, 0)));
    EXPECT_TRUE(near(t.localScale(), Vec3(1)));
    // Eight calls above pass a bad value, and each must leave at least one line naming the object.
    EXPECT_GE(eng::Log::count("'target'"), 8);
}

TEST_F(TransformTest, ReparentingUnderAZeroScaleParentKeepsAFinitePose) {
    eng::Transform& flat = scene.createObject("flat").transform();
    // A Y scale of 0 puts every child at the parent's own height and cannot be undone, as 5 / 0 is
    // not finite.
    flat.setLocalScale({1, 0, 1});
    eng::Transform& t = scene.createObject("t").transform();
    t.setPosition({0, 5, 0});
    t.setParent(&flat, true); // no local pose can keep (0, 5, 0) under a flattened parent
    EXPECT_TRUE(math::isFinite(t.localPosition()));
    EXPECT_TRUE(math::isFinite(t.localScale()));
    EXPECT_TRUE(math::isFinite(t.position()));
    // The move itself still takes place. Only the world position is given up, and a log line names
    // the object.
    EXPECT_EQ(t.parent(), &flat);
    EXPECT_TRUE(eng::Log::contains("'t'"));
}

} // namespace
