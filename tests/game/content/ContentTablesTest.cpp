// One row per species and per rifle: the gameplay scene, the level setup, the points pop-up and the sound
// bank all take what they need from that row.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UIImage.h"
#include "game/content/AnimalCalls.h"
#include "game/content/AnimalKinds.h"
#include "game/content/Content.h"
#include "game/content/PredatorKinds.h"
#include "game/content/RifleKinds.h"
#include "game/content/Sounds.h"
#include "game/level/GameManager.h"
#include "game/level/PointsManager.h"
#include "game/rifle/Gun.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The base fixture is built first, then the store is switched to memory, then the content is
// registered, so preferences written by the tests go to that store and the templates exist before
// a scene is loaded.
class ContentTables : public HeadlessFixture {
  protected:
    ContentTables() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }

    // The level and rifle are stored before the load because the level setup reads them while the
    // scene comes up; setting them afterwards would leave the earlier choice in place. A failing
    // ASSERT here returns from this helper only, not from the test that called it.
    void start(int rifle) {
        eng::PreferenceStore::setInt("StartDeerlevel", 1);
        eng::PreferenceStore::setInt("Sniper", rifle);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
        ASSERT_NE(GameManager::Instance, nullptr);
    }
};

TEST_F(ContentTables, EachRifleRowBuildsItsRigAndTheLevelSetupChoosesIt) {
    // The stored rifle number counts from 1 and the table from 0: k = 1 reads kAll[0] and expects
    // the rig "Sniper1". Each pass loads the scene anew, so the manager and its rigs have to be
    // fetched again inside the loop.
    for (int k = 1; k <= int(game::rifles::kCount); ++k) {
        SCOPED_TRACE(k);
        start(k);
        const game::rifles::Rifle& row = game::rifles::kAll[size_t(k - 1)];
        GameManager& gm = *GameManager::Instance;
        // The row's slot is a pointer to a member of GameManager, so the table itself says which
        // field holds the rig.
        eng::Object* rig = (gm.*row.slot).get();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->name(), "Sniper" + std::to_string(k));
        EXPECT_EQ(gm.finalSniper.get(), rig);
        Gun* gun = rig->getComponentInChildren<Gun>(true);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->ZoomFOVLists, row.zoomFov);
        EXPECT_EQ(gun->ClipSize, row.clipSize);
        EXPECT_EQ(gun->SemiAuto, row.semiAuto);
        EXPECT_FLOAT_EQ(gun->FireRate, row.fireRate);
        // Checked before the comparison, since a missing clip on both sides would compare equal
        // and pass.
        ASSERT_NE(gun->SoundGunFire, nullptr);
        EXPECT_EQ(gun->SoundGunFire, game::Sounds::bank().get(row.shotSound));
    }
    // The set drops duplicates, so two rows pointing at one rig would make it smaller than the
    // table. A null slot would still count as one entry, which is why it is looked for separately.
    std::set<eng::Object*> rigs; // in one scene, each row's slot holds a rig of its own
    for (const auto& row : game::rifles::kAll)
        rigs.insert((GameManager::Instance->*row.slot).get());
    EXPECT_EQ(rigs.size(), game::rifles::kCount);
    EXPECT_EQ(rigs.count(nullptr), 0u);
}

TEST_F(ContentTables, EachSpeciesRowGivesItsTemplateItsCallAndItsPictures) {
    start(1);
    PointsManager* pm = PointsManager::Instance;
    ASSERT_NE(pm, nullptr);
    std::set<const eng::AudioClip*> calls;
    std::set<const eng::Texture*> pictures;
    int withPictures = 0;
    for (const auto& sp : game::species::kAll) {
        const std::string name(sp.templateName);
        SCOPED_TRACE(name);
        ASSERT_TRUE(eng::Templates::has(name));
        eng::Object* animal = eng::Templates::spawn(name);
        ASSERT_NE(animal, nullptr);
        auto* voice = animal->getComponent<AnimalCalls>();
        ASSERT_NE(voice, nullptr);
        ASSERT_NE(voice->call, nullptr);
        // Compares the clip objects themselves: the voice must hold the very clip the bank returns
        // for the name derived from this row.
        EXPECT_EQ(voice->call, game::Sounds::bank().get(game::Sounds::callName(sp)));
        calls.insert(voice->call.get());
        // A null head member marks a row without pictures. Its template and call have been checked
        // by now; only the picture checks are skipped.
        if (!sp.points.head) continue;
        ++withPictures;
        for (auto slot : {sp.points.head, sp.points.body, sp.points.leg}) {
            ASSERT_NE(pm->*slot, nullptr);
            pictures.insert((pm->*slot).get());
        }
    }
    EXPECT_EQ(calls.size(), game::species::kAll.size()); // every species has a voice of its own
    EXPECT_EQ(withPictures, 12);                         // all but the swan goose
    // Twelve rows with three slots each make 36 different textures; one texture used twice would
    // leave 35.
    EXPECT_EQ(pictures.size(), 3u * 12u);
    EXPECT_FALSE(eng::Log::contains("No sound named"));
}

// A shot predator's pop-up shows its own pictures too: each row's three are set, none shared with another
// predator or a game animal, and the spawned predator's name finds them.
TEST_F(ContentTables, EachPredatorRowGivesThePopupItsPictures) {
    start(1);
    PointsManager* pm = PointsManager::Instance;
    ASSERT_NE(pm, nullptr);
    std::set<const eng::Texture*> pictures;
    // The animals' pictures go in first, so a predator that borrowed one would fail to enlarge the
    // set and the total at the end would fall short.
    for (const auto& sp : game::species::kAll)
        if (sp.points.head)
            for (auto slot : {sp.points.head, sp.points.body, sp.points.leg})
                pictures.insert((pm->*slot).get());
    const size_t animals = pictures.size();
    // A bare image serves as the target that the pop-up methods write their texture into.
    eng::Object& shown = engine.scene().createObject("Shown");
    auto& image = shown.addComponent<eng::UIImage>();
    for (const auto& pr : game::predators::kAll) {
        const std::string name(pr.templateName);
        SCOPED_TRACE(name);
        ASSERT_TRUE(eng::Templates::has(name));
        eng::Object* predator = eng::Templates::spawn(name);
        ASSERT_NE(predator, nullptr);
        ASSERT_NE(pr.points.head, nullptr);
        for (auto slot : {pr.points.head, pr.points.body, pr.points.leg}) {
            ASSERT_NE(pm->*slot, nullptr);
            pictures.insert((pm->*slot).get());
        }
        // The lookup gets the spawned object's own name, not the template name from the row, so it
        // must cope with whatever spawning does to the name.
        pm->ShowHeadImage(predator->name(), image);
        EXPECT_EQ(image.texture, pm->*pr.points.head);
        // The image still holds the head picture here, so the leg call has to replace it to pass.
        pm->ShowLegImage(predator->name(), image);
        EXPECT_EQ(image.texture, pm->*pr.points.leg);
    }
    EXPECT_EQ(pictures.size(), animals + 3u * game::predators::kAll.size());
    EXPECT_FALSE(eng::Log::contains("No points picture"));
}

} // namespace
