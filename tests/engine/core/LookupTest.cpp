// Finding things: components up and down the hierarchy, objects by type, tag and name, and layers.
#include "CoreFixture.h"

namespace {

// Overrides no hooks. It gives the lookups a second component type to tell apart from Probe.
class Marker : public eng::Behaviour {};

// root [Probe root]
//   a [Marker]
//     deep (inactive) [Probe deep, Marker]
//   b [Probe b]
class LookupTest : public CoreFixture {
  protected:
    // The tree is built in the order root, a, deep, b. deep shares its component types and tag
    // with active objects, so a lookup that wrongly includes inactive ones gives a different
    // result.
    void SetUp() override {
        root = &probe("root").object();
        a = &scene.createObject("a", root);
        a->addComponent<Marker>();
        deep = &probe("deep", {}, a, false).object();
        deep->addComponent<Marker>();
        b = &probe("b", {}, root).object();
        b->setTag("Deer");
        deep->setTag("Deer");
    }
    eng::Object *root = nullptr, *a = nullptr, *deep = nullptr, *b = nullptr;
};

TEST_F(LookupTest, ComponentsDownTheHierarchySkipInactiveUnlessAsked) {
    EXPECT_EQ(root->getComponentInChildren<Marker>(), a->getComponent<Marker>());
    // a has no Probe of its own, and the one below it is on the inactive deep.
    EXPECT_EQ(a->getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a->getComponentInChildren<Probe>(true), deep->getComponent<Probe>());
    // root and b count; deep makes the third when inactive objects are included.
    EXPECT_EQ(root->getComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root->getComponentsInChildren<Probe>(true).size(), 3u);
    EXPECT_EQ(deep->getComponentInChildren<Marker>(), nullptr); // itself inactive
}

TEST_F(LookupTest, ComponentsUpTheHierarchyStartWithTheObjectItself) {
    EXPECT_EQ(b->getComponentInParent<Probe>(), b->getComponent<Probe>());
    EXPECT_EQ(a->getComponentInParent<Probe>(), root->getComponent<Probe>());
    // deep has a Marker itself, but being inactive it is passed over for its parent's.
    EXPECT_EQ(deep->getComponentInParent<Marker>(), a->getComponent<Marker>());
    EXPECT_EQ(deep->getComponentInParent<Marker>(true), deep->getComponent<Marker>());
    EXPECT_EQ(a->getComponent<Marker>()->getComponentInParent<Probe>(), root->getComponent<Probe>());
}

TEST_F(LookupTest, ObjectsOfATypeInTheScene) {
    EXPECT_EQ(scene.findObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(scene.findObjectsOfType<Probe>(true).size(), 3u);
    EXPECT_EQ(scene.findObjectOfType<Marker>(), a->getComponent<Marker>());
    // No frame runs after this, so a still exists and is merely queued. deep is leaving with it,
    // which is why even the search that includes inactive objects finds no Marker.
    scene.destroy(*a); // on its way out: no longer found
    EXPECT_EQ(scene.findObjectOfType<Marker>(true), nullptr);
}

TEST_F(LookupTest, ByTagAndByNameFindActiveObjectsOnly) {
    EXPECT_EQ(scene.findWithTag("Deer"), b);
    EXPECT_EQ(scene.findAllWithTag("Deer"), std::vector<eng::Object*>{b});
    EXPECT_TRUE(b->compareTag("Deer"));
    EXPECT_EQ(root->tag(), "Untagged");
    // A bare name matches below the root level too, as b is a child of root. A name with slashes
    // is followed step by step from a root.
    EXPECT_EQ(scene.find("b"), b);
    EXPECT_EQ(scene.find("deep"), nullptr);
    EXPECT_EQ(scene.find("root/a"), a);
    EXPECT_EQ(scene.find("root/a/deep"), nullptr);
    EXPECT_EQ(scene.find("root/nowhere"), nullptr);
    EXPECT_EQ(scene.find("nowhere"), nullptr);
    deep->setActive(true);
    EXPECT_EQ(scene.findAllWithTag("Deer").size(), 2u);
    EXPECT_EQ(scene.find("root/a/deep"), deep);
}

TEST_F(LookupTest, LayersRunFrom0To31) {
    b->setLayer(31);
    EXPECT_EQ(b->layer(), 31);
    for (int bad : {32, -1, 1000}) {
        // Cleared for each value, so every rejected layer has to log its own message.
        eng::Log::clear();
        b->setLayer(bad);
        EXPECT_EQ(b->layer(), 31);
        EXPECT_TRUE(eng::Log::contains("outside 0..31")) << bad;
    }
    EXPECT_EQ(root->layer(), 0);
}

TEST_F(LookupTest, RootsAreTheObjectsWithoutAParent) {
    eng::Object& other = scene.createObject("other");
    EXPECT_EQ(scene.roots(), (std::vector<eng::Object*>{root, &other}));
}

} // namespace
