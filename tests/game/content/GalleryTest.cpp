// The gallery scene shows every game animal and every predator, each named.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/AnimalKinds.h"
#include "game/content/Content.h"
#include "game/content/GalleryScene.h"
#include "game/content/PredatorKinds.h"
#include "game/content/WorldLabel.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

// Registering the content in the constructor comes before the load in the test, which asks for the
// gallery by its scene index.
class GalleryTest : public HeadlessFixture {
  protected:
    GalleryTest() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }
};

TEST_F(GalleryTest, EverySpeciesAndPredatorStandsThereWithItsName) {
    ASSERT_TRUE(engine.loadSceneNow(game::kGallerySceneIndex));
    std::set<std::string> names;
    // Labels are gathered by text into a set, so their order and position in the scene do not
    // matter.
    for (WorldLabel* l : engine.scene().findObjectsOfType<WorldLabel>())
        names.insert(l->text);
    for (const auto& sp : game::species::kAll)
        EXPECT_TRUE(names.count(std::string(sp.label))) << sp.label;
    for (const auto& sp : game::predators::kAll)
        EXPECT_TRUE(names.count(std::string(sp.label))) << sp.label;
    // The loops above find missing names; this total finds surplus ones. It also fails if two rows
    // share a label, as the set would keep just one.
    EXPECT_EQ(names.size(), game::species::kAll.size() + game::predators::kAll.size());
}

} // namespace
