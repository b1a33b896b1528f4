// Weak references read null once their target is destroyed, whatever reuses its slot.
#include "CoreFixture.h"

namespace {

using RefTest = CoreFixture;

TEST_F(RefTest, AnEmptyRefIsNull) {
    eng::Ref<eng::Object> none;
    eng::Ref<Probe> alsoNone(nullptr);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    EXPECT_EQ(alsoNone.get(), nullptr);
}

TEST_F(RefTest, DeferredDestructionNullsAtTheEndOfTheFrame) {
    Probe& a = probe("a");
    eng::Ref<eng::Object> obj(a.object());
    eng::Ref<Probe> comp(a);
    eng::Ref<eng::Behaviour> base(comp);
    scene.destroy(a.object());
    EXPECT_EQ(obj.get(), &a.object()); // still there until the frame ends
    EXPECT_TRUE(obj->isDestroying());
    engine.frame(0.02f);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(base);
}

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
    scene.destroy(static_cast<eng::Component&>(b));
    engine.frame(0.02f);
    EXPECT_FALSE(refB);
    EXPECT_EQ(refA.get(), &a);
    EXPECT_EQ(a.object().getComponents<Probe>().size(), 1u);
}

TEST_F(RefTest, AReusedSlotDoesNotRevive) {
    eng::Object& first = scene.createObject("first");
    eng::Ref<eng::Object> stale(first);
    uint32_t slot = first.handleIndex();
    scene.destroyImmediate(first);
    // The freed slot goes to the next tracked thing; the old generation no longer matches.
    eng::Object& second = scene.createObject("second");
    EXPECT_EQ(second.handleIndex(), slot);
    EXPECT_FALSE(stale);
    eng::Ref<eng::Object> fresh(second);
    EXPECT_EQ(fresh.get(), &second);
    EXPECT_FALSE(fresh == stale);
}

TEST_F(RefTest, ASceneResetNullsEverything) {
    eng::Ref<Probe> a(probe("a"));
    engine.resetScene();
    EXPECT_FALSE(a);
}

} // namespace
