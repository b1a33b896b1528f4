/*
 * Loads the gameplay scene with a chosen level and rifle and steps it at a fixed frame time,
 * checking what the player would meet from briefing to kill. Choices travel through the preference
 * store, so they are written before the load; the results are read from the scene's objects, the
 * GameManager instance, static counters and the log. Levels open about a second after loading, so
 * tests that need animals run that long first. Objects are found by name, tag or child index,
 * which ties these tests to the scene's hierarchy.
 */
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/HeightField.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/Content.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/rifle/Gun.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Same step as the fixture is given, so a time in seconds divided by it yields the number of
// frames to run.
constexpr float kFrame = 1.f / 60.f;

class GameplaySceneTest : public HeadlessFixture {
  protected:
    GameplaySceneTest() : HeadlessFixture(1.f / 60.f, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }

    // A zero leaves that preference unwritten, which is how a test gets the defaults of a fresh
    // store.
    void start(int level, int rifle) {
        if (level) eng::PreferenceStore::setInt("StartDeerlevel", level);
        if (rifle) eng::PreferenceStore::setInt("Sniper", rifle);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    }
    eng::Object* find(const char* path) { return engine.scene().find(path); }
    // A null object counts as inactive, so lookups can be passed in directly.
    static bool active(eng::Object* o) { return o && o->activeInHierarchy(); }
    // Looks only at objects without a parent, so a nested object of the same name is passed over.
    // The index counts from 0: level 6 owns child 5 of "Levels", "WayPoints" and "SpawnPoints".
    // Gives null when the parent or the child is not found.
    eng::Object* child(const char* parent, int i) {
        for (auto& o : engine.scene().objects())
            if (o->name() == parent && !o->transform().parent())
                if (auto* c = o->transform().child(i)) return &c->object();
        return nullptr;
    }
};

TEST_F(GameplaySceneTest, LevelSixSetsUpItsGroundRifleAndCountdown) {
    start(6, 3);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->n, 6);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper3.get());
    EXPECT_TRUE(active(child("Environments", 0)));
    EXPECT_TRUE(active(child("Environments", 1)));
    // Exactly one of the twelve waypoint groups may be on, the one at index level - 1.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(active(child("WayPoints", i)), i == 5) << i;
    EXPECT_FLOAT_EQ(Timer::timeLeft, game::tuning::kLevels[5].countdownSeconds);
    eng::Vec3 spawn = child("SpawnPoints", 5)->transform().position();
    EXPECT_NEAR(glm::length(gm->finalSniper->transform().position() - spawn), 0.f, 1e-3f);
    // Right after loading, the ground and rifle are set but the level's own objects are still off;
    // they come on only once the delay below has passed.
    EXPECT_FALSE(GameManager::levelsActivated);
    EXPECT_FALSE(active(child("Levels", 5)));

    // Just over a second of frames, enough to pass the activation delay.
    engine.runFrames(int(1.05f / kFrame), kFrame);
    EXPECT_TRUE(active(child("Levels", 5)));
    EXPECT_TRUE(GameManager::levelsActivated);
    EXPECT_TRUE(eng::Log::contains("Level 6 activated"));
}

TEST_F(GameplaySceneTest, LevelOneUsesOnlyTheFirstEnvironment) {
    start(0, 0); // nothing stored: level 1, the scene's preset rifle
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->n, 1);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper1.get());
    EXPECT_TRUE(active(child("Environments", 0)));
    EXPECT_FALSE(active(child("Environments", 1)));
}

TEST_F(GameplaySceneTest, OutOfRangeLevelAndRifleKeepTheBriefingState) {
    // Both values lie outside their ranges, 1..12 for the level, so neither may replace what the
    // scene was built with.
    start(13, 7);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->finalSniper.get(), gm->Sniper1.get()); // the scene's preset
    EXPECT_FALSE(active(child("Environments", 0)));
    // Two seconds, about twice the time a valid level needs to open, so a late activation would
    // show.
    engine.runFrames(120, kFrame);
    EXPECT_FALSE(GameManager::levelsActivated);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(active(child("Levels", i)));
    EXPECT_TRUE(eng::Log::contains("Level 13 is outside 1..12"));
}

TEST_F(GameplaySceneTest, BriefingTypesTheObjectiveThenHandsOverToPlay) {
    start(6, 3);
    GameManager* gm = GameManager::Instance;
    auto* typer = gm->object().getComponent<TextTyper>();
    ASSERT_NE(typer, nullptr);
    const std::string objective = "Hunt Down Six Rhinoceros within Time to Complete The Level.";
    EXPECT_EQ(typer->message, objective);
    eng::Object* rig = gm->finalSniper.get();
    // The rifle stays off while the briefing is up; the button click further down turns it on.
    EXPECT_FALSE(rig->activeSelf());

    // The panel slides in after 1 s; each letter takes its pause plus a frame.
    engine.runFrames(int(1.1f / kFrame), kFrame);
    auto* panel = typer->Instructions.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getComponent<eng::Animator>()->getBool("panelDown"));
    // An estimate of the whole typing time: 59 characters, each costing its pause plus one frame,
    // because a wait ends on a frame boundary.
    const float typing = float(objective.size()) * (typer->letterPause + kFrame);
    // Half the estimate must leave the text unfinished and the button hidden. The later 0.7 brings
    // the total to 1.2 times the estimate, and ten frames more absorb rounding, so the text must
    // be complete by then.
    engine.runFrames(int(typing * 0.5f / kFrame), kFrame);
    EXPECT_LT(typer->textComp->text.size(), objective.size());
    EXPECT_FALSE(typer->button->activeSelf());
    engine.runFrames(int(typing * 0.7f / kFrame) + 10, kFrame);
    EXPECT_EQ(typer->textComp->text, objective);
    EXPECT_TRUE(typer->button->activeSelf());
    EXPECT_GT(panel->getComponent<eng::RectTransform>()->anchoredPosition().y, -1000.f);

    eng::Canvas* hud = find("GamePlay")->getComponent<eng::Canvas>();
    EXPECT_FALSE(hud->enabled()) << "no in-play HUD behind the briefing";
    // The click works in two steps: the rifle is on at once, while the HUD, the timer and the
    // touch controls are checked only after the next half second, together with chkTrue.
    typer->button->getComponent<eng::Button>()->click();
    EXPECT_TRUE(rig->activeInHierarchy());
    EXPECT_FALSE(TextTyper::chkTrue);
    engine.runFrames(int(0.55f / kFrame), kFrame);
    EXPECT_TRUE(TextTyper::chkTrue);
    EXPECT_TRUE(hud->enabled());
    EXPECT_TRUE(typer->timer->activeSelf());
    EXPECT_TRUE(typer->TouchControls->getComponent<eng::Canvas>()->enabled());
    EXPECT_FALSE(typer->TargetGraphicRaycaster->enabled());
    // Reaches the gun by child position, so reordering the rig's children breaks this lookup.
    auto* gun = rig->transform().child(2)->child(2)->object().getComponent<Gun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_TRUE(gun->object().activeInHierarchy());
    float left = Timer::timeLeft;
    // Sixty frames are one second; the tolerance of 0.05 s allows a drift of about three frames.
    engine.runFrames(60, kFrame);
    EXPECT_NEAR(Timer::timeLeft, left - 1.f, 0.05f);
}

TEST_F(GameplaySceneTest, InfraredButtonTogglesTheRifleCameraEffect) {
    start(2, 2);
    GameManager* gm = GameManager::Instance;
    // The camera sits under the same third child of the rig that holds the gun in the briefing
    // test, here as its first child.
    auto* effect =
        gm->finalSniper->transform().child(2)->child(0)->object().getComponent<eng::ColorCorrection>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->enabled());
    gm->InfraredFunc();
    EXPECT_TRUE(effect->enabled());
    // The logged word is the state before the toggle: "false" when the effect has just come on,
    // "true" when it has just gone off. It must be the last line in the log, so any logging added
    // after it in InfraredFunc would fail this.
    EXPECT_EQ(eng::Log::lines().back().text, "false");
    gm->InfraredFunc();
    EXPECT_FALSE(effect->enabled());
    EXPECT_EQ(eng::Log::lines().back().text, "true");
}

} // namespace

namespace {

TEST_F(GameplaySceneTest, ABulletThroughAnAnimalsChestKillsIt) {
    start(2, 1);
    // The animals are there only after the level has opened, so the count and the search have to
    // wait for it.
    engine.runFrames(int(1.1f / kFrame), kFrame);
    ASSERT_EQ(GameManager::deers, 2);
    // Fire the level's bullet template from 30 m straight at the first animal's chest.
    eng::Object* animal = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Dear(Clone)") animal = o.get();
    ASSERT_NE(animal, nullptr);
    eng::Object* chest = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->compareTag("body") && o->transform().isChildOf(animal->transform())) chest = o.get();
    ASSERT_NE(chest, nullptr);
    eng::Vec3 target = chest->transform().position();
    // Half a metre up and 30 m back along z; the rotation is taken from target minus start, so the
    // bullet's path runs down through the chest.
    eng::Vec3 from = target + eng::Vec3(0, 0.5f, -30.f);
    eng::Templates::spawn("Bullet1", from, eng::math::lookRotation(target - from));
    engine.runFrames(30, kFrame);
    EXPECT_EQ(GameManager::deers, 1);
    // The store began empty, so the total is the score of this one hit and shows that it was
    // counted as a body hit.
    EXPECT_EQ(eng::PreferenceStore::getInt("TotalScore"), game::tuning::kBodyPoints);
}

// The rifle-2 notice opens over the level-complete panel: drawn after it, opaque, over the whole of it.
TEST_F(GameplaySceneTest, RifleTwoNoticeCoversTheLevelCompletePanel) {
    start(2, 1);
    eng::Object* done = nullptr;
    eng::Object* notice = nullptr;
    for (auto& o : engine.scene().objects()) {
        if (o->name() == "LevelCompletePanel") done = o.get();
        if (o->name() == "NewWeaponUnlocked") notice = o.get();
    }
    ASSERT_TRUE(done && notice);
    // Sibling indices can be compared only under a common parent; there the higher index is drawn
    // later, on top.
    ASSERT_EQ(done->transform().parent(), notice->transform().parent());
    EXPECT_GT(notice->transform().siblingIndex(), done->transform().siblingIndex());
    done->setActive(true);
    notice->setActive(true);
    // One frame with both panels on, before their screen rectangles are read.
    engine.runFrames(1, kFrame);
    const eng::Rect a = done->getComponent<eng::RectTransform>()->screenRect();
    const eng::Rect b = notice->getComponent<eng::RectTransform>()->screenRect();
    // Containment by edges: if the panel runs from x = 100 with width 200, the notice must start
    // at 100 or less and end at 300 or more. The same holds for y.
    EXPECT_LE(b.x, a.x);
    EXPECT_LE(b.y, a.y);
    EXPECT_GE(b.x + b.w, a.x + a.w);
    EXPECT_GE(b.y + b.h, a.y + a.h);
    EXPECT_FLOAT_EQ(notice->getComponent<eng::UIImage>()->color.w, 1.f);
}

// The level's own rifle bullet on real animals: a body hit wounds a buffalo, which runs, and a second kills
// it; a shot through a doe's heart counts as a heart shot.
TEST_F(GameplaySceneTest, BuffaloTakesTwoBodyHitsAndAHeartShotCounts) {
    // Finds a hit zone by its tag among the descendants of this one animal, since other animals in
    // the scene carry the same tags.
    auto zoneOf = [&](eng::Object& animal, const char* tag) -> eng::Object* {
        for (auto& o : engine.scene().objects())
            if (o->compareTag(tag) && o->transform().isChildOf(animal.transform())) return o.get();
        return nullptr;
    };
    // Fires from 30 m out along the given side and runs 20 frames, a third of a second, for the
    // bullet to arrive. The callers pass the animal's right, so the shot comes in broadside
    // whichever way it faces.
    auto fireAt = [&](const eng::Vec3& target, const eng::Vec3& side) {
        const eng::Vec3 from = target + side * 30.f;
        eng::Templates::spawn("Bullet1", from, eng::math::lookRotation(target - from));
        engine.runFrames(20, kFrame);
    };
    start(5, 1);
    engine.runFrames(int(1.1f / kFrame), kFrame);
    eng::Object* buffalo = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Cape_buffalo(Clone)") buffalo = o.get();
    ASSERT_NE(buffalo, nullptr);
    const int left = GameManager::deers;
    eng::Object* chest = zoneOf(*buffalo, "body");
    ASSERT_NE(chest, nullptr);
    fireAt(chest->transform().position(), buffalo->transform().right());
    auto* health = buffalo->getComponent<DamageManager>();
    ASSERT_NE(health, nullptr);
    // The first hit leaves 100 health and the count of animals unchanged; the second must take the
    // count down by one.
    EXPECT_EQ(health->hp, 100);
    EXPECT_TRUE(buffalo->getComponent<DeerMovement>()->running) << "the wounded buffalo runs";
    EXPECT_EQ(GameManager::deers, left);
    // The chest position is read again because the wounded buffalo has moved since the first shot.
    fireAt(chest->transform().position(), buffalo->transform().right());
    EXPECT_EQ(GameManager::deers, left - 1);

    // A second load starts a new scene, so the animals are searched for afresh and nothing found
    // in level 5 is used from here on.
    start(2, 1);
    engine.runFrames(int(1.1f / kFrame), kFrame);
    eng::Object* doe = nullptr;
    for (auto& o : engine.scene().objects())
        if (o->name() == "Deer_Female_prefab(Clone)") doe = o.get();
    ASSERT_NE(doe, nullptr);
    doe->getComponent<DeerMovement>()->setEnabled(false); // standing, so the aim point is where it stays
    eng::Object* heart = zoneOf(*doe, "Heart");
    ASSERT_NE(heart, nullptr);
    auto* box = heart->getComponent<eng::BoxCollider>();
    // The box centre is given in the zone's own space and may lie away from its origin, so it is
    // turned into a world point before aiming.
    fireAt(heart->transform().transformPoint(box->center()), doe->transform().right());
    // The lungs must stay at zero, so the hit is credited to one organ only.
    EXPECT_EQ(GUIManager::heartShotCount, 1);
    EXPECT_EQ(GUIManager::lungsShotCount, 0);
    EXPECT_TRUE(eng::Log::contains("Heart Shoot"));
    EXPECT_FALSE(doe->activeSelf()) << "one bullet kills a doe";
}

} // namespace

namespace {

// The variant shown on a model's holder ("Scopes" or "Muzzles"), -1 when none or more than one.
int shownOn(eng::Object& root, const std::string& model, const std::string& holderName) {
    // Walks the tree with an explicit stack, so the order of visits is depth first from the last
    // child and the depth of the model does not matter.
    std::vector<eng::Object*> stack{&root};
    while (!stack.empty()) {
        eng::Object* o = stack.back();
        stack.pop_back();
        if (o->name() == model)
            for (eng::Transform* h : o->transform().children())
                if (h->object().name() == holderName) {
                    // Keeps the index of the last active variant and the number of active ones.
                    // With only child 2 on, the result is 2; with children 0 and 2 on, n is 2 and
                    // the result is -1.
                    int shown = -1, n = 0;
                    for (size_t v = 0; v < h->children().size(); ++v)
                        if (h->children()[v]->object().activeSelf()) shown = int(v), ++n;
                    return n == 1 ? shown : -1;
                }
        for (eng::Transform* c : o->transform().children())
            stack.push_back(&c->object());
    }
    // Also reached when the model exists but has no holder of that name, as the search then simply
    // goes on to the end.
    return -2; // no such model
}

// Purchases are stored per rifle, with a suffix one below the rifle's number: "Scope2" belongs to
// rifle 3, and rifle 1 uses plain "Scope". They are written before the load, and one frame is run
// before the fit is checked.
TEST_F(GameplaySceneTest, TheChosenRifleCarriesWhatWasBoughtForIt) {
    eng::PreferenceStore::setInt("Scope2", 2);
    eng::PreferenceStore::setInt("Muzzle2", 4);
    eng::PreferenceStore::setInt("Scope", 3); // rifle 1's: not in play
    start(2, 3);
    engine.frame(kFrame);
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    // Scopes and muzzles are numbered differently: stored scope 2 shows child 2, but stored muzzle
    // 4 shows child 3.
    EXPECT_EQ(shownOn(*gm->Sniper3, "Rifle3", "Scopes"), 2);
    EXPECT_EQ(shownOn(*gm->Sniper3, "Rifle3", "Muzzles"), 3);
    // Rifle 1 keeps variant 0 although scope 3 is stored for it, because it was not the rifle
    // chosen.
    EXPECT_EQ(shownOn(*gm->Sniper1, "Rifle1", "Scopes"), 0);
    EXPECT_TRUE(eng::Log::contains("Rifle fit: rifle 3 scope 2 muzzle 4 body 0"));
}

// Without a GL context nothing holds the terrain but its mesh: its arrays stay, though they could be built
// again from the ground's heights.
TEST_F(GameplaySceneTest, AHeadlessRunKeepsTheTerrainsArrays) {
    start(12, 1);
    engine.runFrames(30, kFrame);
    eng::Object* terrain = find("Terrain");
    ASSERT_NE(terrain, nullptr);
    auto* r = terrain->getComponent<eng::MeshRenderer>();
    ASSERT_TRUE(r && r->mesh);
    EXPECT_TRUE(r->mesh->hasSource());
    EXPECT_TRUE(r->mesh->hasArrays());
    const int cells = game::world::ground().cells();
    // Each ground cell is two triangles with no shared corners, hence six vertices: 10 cells a
    // side would give 600 vertices and 200 triangles.
    EXPECT_EQ(r->mesh->vertices.size(), size_t(cells * cells * 6));
    EXPECT_EQ(r->mesh->triangleCount(), cells * cells * 2);
}

// Far off, every tree and the ground draw a coarser version of themselves over the same place: fewer faces
// where they would be a few pixels, nothing moved.
TEST_F(GameplaySceneTest, TreesAndTheGroundHaveCoarseVersionsForFarOff) {
    start(2, 1);
    std::map<std::string, int> trees;
    for (auto& o : engine.scene().objects()) {
        const std::string& name = o->name();
        if (name != "Pine" && name != "Tree" && name != "JungleTree" && name != "Terrain") continue;
        auto* r = o->getComponent<eng::MeshRenderer>();
        ASSERT_TRUE(r && r->mesh) << name;
        ASSERT_TRUE(r->lodMesh) << name << " has no coarse version";
        EXPECT_GT(r->lodDistance, 0.f) << name;
        // The coarse mesh must stay under three quarters of the fine one: with 100 triangles at
        // full detail, 74 pass and 75 do not.
        EXPECT_LT(r->lodMesh->triangleCount(), r->mesh->triangleCount() * 3 / 4) << name;
        const eng::Bounds &fine = r->mesh->bounds(), &coarse = r->lodMesh->bounds();
        // Adds the shifts of the two opposite corners of the bounds, so the coarse shape may
        // neither move nor shrink noticeably.
        EXPECT_LT(glm::length(fine.min - coarse.min) + glm::length(fine.max - coarse.max), 1.f) << name;
        ++trees[name];
    }
    // Guards against the loop above having matched nothing; a kind never seen reads as 0 here and
    // fails.
    for (const char* kind : {"Pine", "Tree", "JungleTree", "Terrain"})
        EXPECT_GT(trees[kind], 0) << kind;
}

} // namespace
