/*
 * Checks the predator content that ships with the game: templates, level placements and the rifle
 * rig's harm parts. Templates are registered once per process, and the tests then spawn them into
 * the fixture's scene, step it where behaviour matters and read the results off the components.
 * The species table drives most loops, so a species added there is checked for its parts, dead
 * bodies and size without new test code. The template registry, GameManager's statics and the
 * PreferenceStore live outside the scene, so the tests that set up the last two also put them
 * back.
 */
#include "PredatorFixture.h"

#include "engine/core/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/AnimalTemplates.h"
#include "game/content/Hud.h"
#include "game/content/PlayerHarmRig.h"
#include "game/content/PredatorKinds.h"
#include "game/content/Predators.h"
#include "game/content/RifleRig.h"
#include "game/content/Tuning.h"
#include "game/level/GameManager.h"
#include "game/wildlife/BloodScreen.h"
#include "game/wildlife/DamageManager.h"
#include "game/wildlife/DeerMovement.h"
#include "game/wildlife/DeerSpawning.h"
#include "game/wildlife/Hit_Body.h"
#include "game/wildlife/Hit_Wound.h"
#include "game/wildlife/PlayerDeath.h"

#include <map>
#include <set>

using eng::Vec3;
namespace math = eng::math;
namespace pred = game::predators;

namespace {

// The constructor does the work, so that creating one static object registers the animal templates
// and then the predator ones.
struct Registered {
    Registered() {
        game::animals::registerTemplates();
        pred::registerTemplates();
    }
};

// A function-local static is constructed on the first call and skipped on later ones. GoogleTest
// builds a new fixture object per test, so without this each test would register the templates
// again.
void registerOnce() { static const Registered once; }

// Returns the world-space box around the meshes under root. Corners are transformed one by one
// because a rotated or scaled part's local min and max no longer mark its extremes in world space.
// The attack flash is left out since it isn't part of the animal's body. With no usable mesh the
// result is a default Bounds.
eng::Bounds modelBounds(eng::Object& root) {
    eng::Bounds b;
    bool first = true;
    for (auto* mr : root.getComponentsInChildren<eng::MeshRenderer>()) {
        if (!mr->mesh || mr->object().name() == "AttackFlash") continue;
        const eng::Bounds& m = mr->mesh->bounds();
        const eng::Mat4& w = mr->transform().localToWorld();
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick max or min per axis: i = 5 is binary 101, which gives
            // max.x, min.y, max.z.
            Vec3 c((i & 1) ? m.max.x : m.min.x, (i & 2) ? m.max.y : m.min.y, (i & 4) ? m.max.z : m.min.z);
            Vec3 p = Vec3(w * eng::Vec4(c, 1));
            // The first corner seeds the box, so that whatever a default Bounds holds can't
            // stretch the result.
            if (first) b = eng::Bounds{p, p};
            b.encapsulate(p);
            first = false;
        }
    }
    return b;
}

} // namespace

// Registration sits in the constructor so that the templates exist before a test body spawns one.
class PredatorContentTest : public PredatorTest {
  protected:
    PredatorContentTest() { registerOnce(); }
};

// Every predator template is a countable, killable animal with its behaviour: the level's DeerMovement (off),
// health with three registered dead bodies, the hit handler, zones, the clips its behaviour names, a voice.
TEST_F(PredatorContentTest, EveryPredatorTemplateIsACountableKillableAnimal) {
    for (const pred::Species& sp : pred::kAll) {
        SCOPED_TRACE(std::string(sp.templateName));
        eng::Object* root = eng::Templates::spawn(sp.templateName, Vec3(0, 0, 0));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), std::string(sp.templateName) + "(Clone)");
        EXPECT_EQ(root->layer(), 11);
        // Predators carry the component although it is switched off, because
        // LevelCountsPredatorsAndTheirDeaths finds living animals by it.
        auto* counted = root->getComponent<DeerMovement>();
        ASSERT_NE(counted, nullptr);
        EXPECT_FALSE(counted->enabled()) << "the predator walks by its own behaviour";
        auto* health = root->getComponent<DamageManager>();
        ASSERT_NE(health, nullptr);
        ASSERT_EQ(health->deadbody.size(), 3u);
        for (const auto& body : health->deadbody)
            EXPECT_TRUE(eng::Templates::has(body)) << body;
        // One bullet kills the smaller ones; the bigger ones take every hit.
        EXPECT_EQ(health->hp, sp.health);
        // The limit is exclusive: a species with exactly 100 health takes the one-bullet Hit_Body,
        // one with 101 would need Hit_Wound.
        if (sp.health > 100)
            EXPECT_NE(root->getComponent<Hit_Wound>(), nullptr);
        else
            EXPECT_NE(root->getComponent<Hit_Body>(), nullptr);
        // A set, so several colliders may share a zone tag. The comparison is exact: a missing
        // zone fails, and so does a box collider with any other tag.
        std::set<std::string> zones;
        for (auto* c : root->getComponentsInChildren<eng::BoxCollider>())
            zones.insert(c->object().tag());
        EXPECT_EQ(zones, (std::set<std::string>{"head", "body", "Heart", "Lungs", "FrontLeg", "BackLeg"}));

        auto* anim = root->getComponentInChildren<eng::Animation>();
        ASSERT_NE(anim, nullptr);
        std::vector<std::string> clips;
        // A predator has either Enemy or EnemyOrg. The clip names are read from the component's
        // own fields, so a pose renamed without its clip is caught here.
        if (auto* e = root->getComponent<Enemy>()) {
            EXPECT_EQ(e->MoveAndShoot, sp.kind == pred::Kind::Charger);
            EXPECT_FLOAT_EQ(e->chaseDistance, sp.chaseDistance);
            EXPECT_FLOAT_EQ(e->shootTime, sp.shootTime);
            EXPECT_GT(e->playerDamage, 0.f);
            ASSERT_TRUE(e->muzzlePoint && e->muzzleFlash);
            EXPECT_FALSE(e->muzzleFlash->enabled());
            EXPECT_EQ(e->Myself.get(), &anim->object());
            clips = {e->RunPose, e->IdlePose, e->chasePose, e->aimPose, e->shootPose};
        } else {
            auto* o = root->getComponent<EnemyOrg>();
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(sp.kind, pred::Kind::Chaser);
            clips = {o->RunPose, o->IdlePose, o->chasePose, o->shootPose};
        }
        clips.push_back("Death");
        for (const auto& c : clips)
            EXPECT_TRUE(anim->hasClip(c)) << c;
        EXPECT_NE(root->getComponent<eng::AudioSource>(), nullptr);
        scene->destroy(*root);
        step();
    }
}

// The dead bodies are what the follow camera looks for, and play the death clip.
TEST_F(PredatorContentTest, DeadBodiesAreTaggedAndFall) {
    for (const pred::Species& sp : pred::kAll)
        for (int i = 0; i < 3; ++i) {
            // Index i runs over the same three bodies per species that the health component lists.
            eng::Object* body =
                eng::Templates::spawn(game::animals::deadBodyTemplate(std::string(sp.templateName), i));
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->tag(), "DeerRagdoll");
            // Hit zones are box colliders on the living animal, so an empty list means the body
            // has none left to shoot at.
            EXPECT_TRUE(body->getComponentsInChildren<eng::BoxCollider>().empty());
            auto* anim = body->getComponentInChildren<eng::Animation>();
            ASSERT_NE(anim, nullptr);
            EXPECT_EQ(anim->defaultClip(), "Death");
        }
}

// Each predator has its own silhouette: no two share their overall size.
TEST_F(PredatorContentTest, PredatorsCanBeToldApartBySize) {
    std::map<std::string, Vec3> sizes;
    for (const pred::Species& sp : pred::kAll) {
        eng::Object* root = eng::Templates::spawn(sp.templateName, Vec3(0));
        sizes[std::string(sp.templateName)] = modelBounds(*root).size();
    }
    // Starting b after a compares each pair once and never a species with itself.
    for (auto a = sizes.begin(); a != sizes.end(); ++a)
        for (auto b = std::next(a); b != sizes.end(); ++b) {
            // The difference per axis is a share of the larger size, and one axis is enough to
            // pass. Lengths 1.0 and 1.1 differ by 0.1 / 1.1 = 0.091 and pass; 1.0 and 1.08 give
            // 0.074 and don't.
            const Vec3 d = glm::abs(a->second - b->second) / glm::max(a->second, b->second);
            EXPECT_GT(std::max({d.x, d.y, d.z}), 0.08f) << a->first << " vs " << b->first;
        }
    EXPECT_GT(sizes["Bear"].x, sizes["Wolf"].x * 1.8f);
    EXPECT_GT(sizes["Tiger"].z, sizes["Leopard"].z * 1.2f);
}

// The real templates against a player built like the rifle rig: chargers close in and their attacks land;
// the lurker answers a player who comes near; the wolf never harms.
TEST_F(PredatorContentTest, TemplatesAttackThePlayerAsTheirKindSays) {
    // The harms flag also selects the component to read: Enemy when true, EnemyOrg when false.
    struct Case {
        const char* species;
        float distance;
        bool harms;
    };
    // The tiger starts nearer because a lurker doesn't walk up to the player, who must already be
    // within its reach.
    const Case cases[] = {{"Leopard", 30.f, true},
                          {"Lion", 30.f, true},
                          {"Bear", 30.f, true},
                          {"Tiger", 10.f, true},
                          {"Wolf", 30.f, false}};
    ground();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.species);
        Player pl = player();
        eng::Object* root =
            eng::Templates::spawn(c.species, Vec3(0, 0.05f, c.distance), math::euler(0, 180, 0));
        ASSERT_NE(root, nullptr);
        // At 0.02 s a frame this is about 1500 frames, enough to cross 30 units at the 2.5 units/s
        // of a charge, which takes 12 s.
        step(int(30.f / kDt)); // half a minute
        if (c.harms) {
            EXPECT_LT(pl.bar->fillAmount(), 1.f);
            EXPECT_TRUE(root->getComponent<Enemy>()->RayReachesPlayer());
        } else {
            EXPECT_FLOAT_EQ(pl.bar->fillAmount(), 1.f);
            EXPECT_LT(root->getComponent<EnemyOrg>()->plyDist, 4.f) << "it came close all the same";
        }
        // Both go before the next case, so that the next predator can't pick up this case's
        // player.
        scene->destroy(*root);
        scene->destroy(*pl.root);
        step();
    }
}

// The level content: predators in at least three levels, the jungle among them; chargers placed inside their
// chase distance of the rifle; every spawner after the animals' own and naming a registered template.
TEST_F(PredatorContentTest, PredatorsLiveInSeveralLevelsIncludingTheJungle) {
    std::vector<eng::Ref<eng::Object>> levels;
    for (int i = 0; i < 12; ++i) {
        eng::Object& lv = scene->createObject("Level" + std::to_string(i + 1));
        lv.setActive(false);
        // Each level gets an ordinary spawner before addToLevels runs, so the loop below can tell
        // whether predators were appended after it.
        scene->createObject("Spawner1", &lv).addComponent<DeerSpawning>().deerInstance = "Dear";
        levels.emplace_back(&lv);
    }
    pred::addToLevels(*scene, levels);
    std::set<int> withPredators;
    bool jungleCharger = false;
    for (int i = 0; i < 12; ++i) {
        eng::Object& lv = *levels[size_t(i)];
        ASSERT_GE(lv.transform().childCount(), 1);
        EXPECT_EQ(lv.transform().child(0)->object().name(), "Spawner1") << "the animals' spawners come first";
        for (eng::Transform* t : lv.transform().children()) {
            auto* sp = t->object().getComponent<DeerSpawning>();
            // The lookup gives null for a name that isn't a predator's, which skips the ordinary
            // spawners.
            const pred::Species* species = pred::find(sp->deerInstance);
            if (!species) continue;
            withPredators.insert(i + 1);
            EXPECT_TRUE(eng::Templates::has(sp->deerInstance));
            EXPECT_EQ(sp->animalSpawner.get(), &lv);
            const auto& l = game::tuning::kLevels[size_t(i)];
            // Distance on the ground plane; the y of these 2D vectors holds world z, so height
            // plays no part.
            const float d = glm::distance(eng::Vec2(t->position().x, t->position().z), l.spawnXZ);
            if (species->kind == pred::Kind::Charger) {
                // The 0.9 leaves a margin: with a chaseDistance of 20 the spawner must be nearer
                // than 18.
                EXPECT_LT(d, species->chaseDistance * 0.9f) << sp->deerInstance << " in level " << i + 1;
                jungleCharger |= i + 1 == 9;
            }
            // A lurker has to start outside its trigger distance, or it would turn on the player
            // before he had moved.
            if (species->kind == pred::Kind::Lurker) EXPECT_GT(d, species->shootOnSightDist);
        }
    }
    EXPECT_GE(withPredators.size(), 3u);
    EXPECT_TRUE(withPredators.count(9));
    EXPECT_TRUE(jungleCharger);
    EXPECT_FALSE(eng::Log::contains("Predators: there is no level"));
}

// The count rule: a predator the level spawns is counted at activation like any animal, and killing it counts
// it off, so the remaining count always equals the animals alive.
TEST_F(PredatorContentTest, LevelCountsPredatorsAndTheirDeaths) {
    ground();
    eng::Object& holder = scene->createObject("GameManager");
    holder.setActive(false);
    auto& manager = holder.addComponent<GameManager>();
    GameManager::Instance = &manager;
    std::vector<eng::Ref<eng::Object>> levels;
    for (int i = 0; i < 12; ++i) {
        eng::Object& lv = scene->createObject("Level" + std::to_string(i + 1));
        lv.setActive(false);
        levels.emplace_back(&lv);
    }
    // Index 8 is level 9. This spawner must be created before addToLevels for the deer to be first
    // in cameraObjects.
    eng::Object& deerSpawner = scene->createObject("Spawner1", levels[8].get());
    deerSpawner.transform().setPosition(Vec3(30, 0.05f, 40));
    auto& ds = deerSpawner.addComponent<DeerSpawning>();
    ds.deerInstance = "Dear";
    ds.animalSpawner = levels[8];
    pred::addToLevels(*scene, levels);
    int inJungle = 0;
    // The comparison adds 1 per placement in level 9. Each placement stands for one animal, so two
    // of them plus the deer would give a count of 3.
    for (const auto& p : pred::placements())
        inJungle += p.level == 9;
    manager.level = levels;
    manager.n = 9;

    manager.ActivateLevel();
    // Counts from the scene, independently of the GameManager::deers counter, so the two can be
    // checked against each other.
    auto alive = [&] { return int(scene->findObjectsOfType<DeerMovement>().size()); };
    EXPECT_EQ(GameManager::deers, 1 + inJungle);
    EXPECT_EQ(alive(), GameManager::deers);
    ASSERT_EQ(manager.cameraObjects.size(), size_t(1 + inJungle));
    EXPECT_EQ(manager.cameraObjects.front()->name(), "Dear(Clone)") << "the briefing opens on the deer";

    Enemy* predator = scene->findObjectOfType<Enemy>();
    ASSERT_NE(predator, nullptr);
    predator->getComponent<DamageManager>()->ApplyDamage(100, Vec3(0), 50.f, 2);
    EXPECT_EQ(GameManager::deers, inJungle);
    EXPECT_EQ(alive(), GameManager::deers);
    step();
    EXPECT_NE(scene->findWithTag("DeerRagdoll"), nullptr);
    // Compares the address only, since the killed predator may no longer exist and must not be
    // dereferenced.
    EXPECT_EQ(scene->findObjectOfType<Enemy>() == predator, false);
    // Instance is static while the manager belongs to this test's scene, so a later test would
    // otherwise inherit a dangling pointer.
    GameManager::Instance = nullptr;
}

// The rig gets its harm: a health bar on the HUD, SelfDamage with the hit sound and flash, the blood overlay
// on the view camera handing "_fade" to its material, and the death roll waiting.
TEST_F(PredatorContentTest, RifleRigGetsItsHarm) {
    // An in-memory store keeps the test away from saved preferences; it is closed again at the
    // end.
    eng::PreferenceStore::open(":memory:");
    game::hud::Hud h = game::hud::build(*scene);
    eng::Object& rig = game::rigs::build(*scene, 1, h);
    eng::UIImage& bar = game::harm::healthBar(*scene, h);
    SelfDamage& health = game::harm::equip(rig, bar);
    EXPECT_TRUE(bar.object().transform().isChildOf(h.dimg->transform())) << "shown with the in-play overlay";
    EXPECT_EQ(bar.type, eng::UIImage::Type::Filled);
    EXPECT_EQ(rig.getComponent<SelfDamage>(), &health);
    EXPECT_EQ(health.healthFill.get(), &bar);
    EXPECT_TRUE(health.playerHit);
    EXPECT_TRUE(health.TextureDamage);
    // The path relies on the order of the rig's children, so the name is asserted before anything
    // is read from the view. The same third child carries the death roll.
    eng::Object& view = rig.transform().child(2)->child(0)->object();
    ASSERT_EQ(view.name(), "MainCamera");
    auto* blood = view.getComponent<BloodScreen>();
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(health.bloodScreen.get(), blood);
    ASSERT_TRUE(blood->material);
    EXPECT_TRUE(blood->material->hasFloat("_fade"));
    EXPECT_TRUE(blood->material->mainTexture());
    auto* roll = rig.transform().child(2)->object().getComponent<PlayerDeath>();
    ASSERT_NE(roll, nullptr);
    EXPECT_FALSE(roll->enabled());
    EXPECT_EQ(health.deathRoll.get(), roll);

    // Up to here only the wiring is read; from here the rig has to be active for its components to
    // run.
    rig.setActive(true);
    h.dimg->setActive(true);
    step();
    health.Damage(0.3f);
    EXPECT_NEAR(bar.fillAmount(), 0.7f, 1e-5f);
    // Checked before the next step because the kick is set by Damage itself, not by a later frame.
    EXPECT_FLOAT_EQ(rig.getComponent<FPSController>()->stunY, 10.f);
    // One frame passes the fade on to the material. The bound is 0.8, not 1, as the fade may
    // already have begun to drop.
    step();
    EXPECT_GT(blood->material->getFloat("_fade"), 0.8f);
    EXPECT_GT(blood->fade(), 0.8f);
    step(150); // three seconds later the blood has gone
    EXPECT_FLOAT_EQ(blood->fade(), 0.f);
    eng::PreferenceStore::close();
}
