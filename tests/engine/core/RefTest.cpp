// Weak references read null once their target is destroyed, whatever reuses its slot.
#include "CoreFixture.h"

#include <type_traits>

namespace {

using RefTest = CoreFixture;
using eng::Ref;

// A reference converts only where a pointer would: upwards, implicitly; never down or across, not even
// explicitly (refCast does the checked downcast).
static_assert(std::is_convertible_v<Ref<Probe>, Ref<eng::Behaviour>>);
static_assert(std::is_convertible_v<Ref<Probe>, Ref<eng::Component>>);
// Const may be added implicitly, as with pointers, but the last assertion below shows that it
// cannot be taken away.
static_assert(std::is_convertible_v<Ref<eng::Behaviour>, Ref<const eng::Behaviour>>);
static_assert(!std::is_constructible_v<Ref<Probe>, Ref<eng::Behaviour>>);
static_assert(!std::is_constructible_v<Ref<eng::Object>, Ref<Probe>>);
static_assert(!std::is_constructible_v<Ref<eng::Behaviour>, Ref<const eng::Behaviour>>);

// A second behaviour type unrelated to Probe, which gives the checked downcast something to
// refuse.
class Other : public eng::Behaviour {};

TEST_F(RefTest, AnEmptyRefIsNull) {
    eng::Ref<eng::Object> none;
    eng::Ref<Probe> alsoNone(nullptr);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_EQ(alsoNone.get(), nullptr);
}

// destroy() leaves the object readable for the rest of the frame, so code holding a reference can
// still ask isDestroying(). The references turn null once the next frame() has finished.
TEST_F(RefTest, DeferredDestructionNullsAtTheEndOfTheFrame) {
    Probe& a = probe("a");
    eng::Ref<eng::Object> obj(a.object());
    eng::Ref<Probe> comp(a);
    // Made from another reference instead of from the probe, so this checks that a converted
    // reference follows the same target.
    eng::Ref<eng::Behaviour> base(comp);
    scene.destroy(a.object());
    EXPECT_EQ(obj.get(), &a.object()); // still there until the frame ends
    EXPECT_TRUE(obj->isDestroying());
    engine.frame(0.02f);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
}

// No frame runs here: the child's references must be null as soon as the call on its parent
// returns, and the count of 0 shows the child was not left behind as a root.
TEST_F(RefTest, ImmediateDestructionNullsAtOnceAndTheChildrenToo) {
    Probe& parent = probe("parent");
    Probe& child = probe("child", {}, &parent.object());
    eng::Ref<eng::Object> childObj(child.object());
    eng::Ref<Probe> childProbe(child);
    scene.destroyImmediate(parent.object());
    EXPECT_FALSE(childObj);
    EXPECT_FALSE(childProbe);
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(RefTest, ARemovedComponentNullsWhileItsObjectStays) {
    Probe& a = probe("a");
    Probe& b = a.object().addComponent<Probe>("b");
    eng::Ref<Probe> refA(a), refB(b);
    // The cast names the component as the thing to destroy. Destroying the object instead would
    // take the first probe with it, and refA must stay valid.
    scene.destroy(static_cast<eng::Component&>(b));
    engine.frame(0.02f);
    EXPECT_FALSE(refB);
    EXPECT_EQ(refA.get(), &a);
    EXPECT_EQ(a.object().getComponents<Probe>().size(), 1u);
}

TEST_F(RefTest, AReusedSlotDoesNotRevive) {
    eng::Object& first = scene.createObject("first");
    eng::Ref<eng::Object> stale(first);
    // Read before the destruction, since `first` dangles afterwards.
    uint32_t slot = first.handleIndex();
    scene.destroyImmediate(first);
    // The freed slot goes to the next tracked thing; the old generation no longer matches.
    eng::Object& second = scene.createObject("second");
    // The rest of the test depends on this: if the second object had landed in another slot, a
    // null `stale` would say nothing about reuse.
    EXPECT_EQ(second.handleIndex(), slot);
    EXPECT_FALSE(stale);
    eng::Ref<eng::Object> fresh(second);
    EXPECT_EQ(fresh.get(), &second);
    // Both references share a slot index, so equality has to look at more than the index.
    EXPECT_FALSE(fresh == stale);
}

TEST_F(RefTest, ATransformReferenceNullsWithItsObject) {
    eng::Object& parent = scene.createObject("parent");
    eng::Object& child = scene.createObject("child", &parent);
    // Covers both kinds of destruction in one test. The child goes first, immediately, so that its
    // reference is not nulled merely by the parent's removal.
    Ref<eng::Transform> deferred(parent.transform()), immediate(child.transform());
    scene.destroyImmediate(child);
    EXPECT_FALSE(immediate);
    scene.destroy(parent);
    EXPECT_EQ(deferred.get(), &parent.transform()) << "still there until the frame ends";
    engine.frame(0.02f);
    EXPECT_FALSE(deferred);
}

TEST_F(RefTest, ACheckedDowncastFindsOnlyTheRightType) {
    Probe& p = probe("p");
    Other& other = p.object().addComponent<Other>();
    // `toProbe` and `toOther` have the same static type, so refCast can only tell them apart by
    // the object behind them. `none` checks that a null reference casts to null.
    Ref<eng::Component> toProbe(p), toOther(other), none;

    EXPECT_EQ(eng::refCast<Probe>(toProbe).get(), &p);
    // The target need not be the exact class: Other derives from Behaviour, so this cast succeeds.
    EXPECT_EQ(eng::refCast<eng::Behaviour>(toOther).get(), &other);
    EXPECT_FALSE(eng::refCast<Probe>(toOther)) << "another type reads null";
    EXPECT_FALSE(eng::refCast<Probe>(none));

    Ref<Probe> cast = eng::refCast<Probe>(toProbe);
    scene.destroy(static_cast<eng::Component&>(p));
    engine.frame(0.02f);
    EXPECT_FALSE(cast) << "the cast reference is weak like the one it came from";
    EXPECT_FALSE(eng::refCast<Probe>(toProbe));
}

TEST_F(RefTest, ASceneResetNullsEverything) {
    // The probe is not kept in a plain reference, which would dangle after the reset. Nothing is
    // destroyed explicitly, so replacing the scene must null the reference by itself.
    eng::Ref<Probe> a(probe("a"));
    engine.resetScene();
    EXPECT_FALSE(a);
}

} // namespace
