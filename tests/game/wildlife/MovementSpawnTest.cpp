#include "MovementFixture.h"

#include "game/level/GameManager.h"
#include "game/wildlife/DeerSpawning.h"
#include "game/wildlife/Ovik_BulletHiter.h"

using eng::Vec3;
namespace math = eng::math;

namespace {

// An animal template like the scene's: controller, locomotion and a cut-scene rig under the root.
void buildTestDeer(eng::Object& root) {
    eng::Scene& s = root.scene();
    root.setLayer(11);
    auto& cc = root.addComponent<eng::CharacterController>();
    cc.setCenter(Vec3(0, 1, 0));
    auto& dm = root.addComponent<DeerMovement>();
    dm.moveSpeed = 2.f;
    dm.runSpeed = 8.f;
    eng::Object& rig = s.createObject("CameraHolder", &root);
    rig.transform().setLocalPosition(Vec3(0, 3, -5));
    dm.CameraHolderPersonal = &rig;
    root.addComponent<Ovik_BulletHiter>();
}

void buildNotAnAnimal(eng::Object& root) { root.addComponent<eng::CharacterController>(); }

struct TemplateSetup {
    TemplateSetup() {
        eng::Templates::add("MoveSpawnDeer", buildTestDeer);
        eng::Templates::add("MoveSpawnRock", buildNotAnAnimal);
    }
};
const TemplateSetup kTemplates;

} // namespace

class SpawnTest : public MovementTest {
  protected:
    SpawnTest() {
        // The level setup sits on an inactive object so its own start-up doesn't run; the spawners only need
        // its instance and its cut-scene list.
        eng::Object& holder = scene->createObject("GameManager");
        holder.setActive(false);
        manager = &holder.addComponent<GameManager>();
        GameManager::Instance = manager;
        ground();
        waypoints({{0, 0, 40}, {20, 0, 40}});
        level = &scene->createObject("Level1");
        level->setActive(false);
        herd = &scene->createObject("Herd", level);
    }

    DeerSpawning& spawner(const Vec3& at, float yawDegrees, const std::string& templ = "MoveSpawnDeer") {
        eng::Object& o = scene->createObject("Spawner", level);
        o.transform().setPosition(at);
        o.transform().setRotation(math::euler(0, yawDegrees, 0));
        auto& sp = o.addComponent<DeerSpawning>();
        sp.deerInstance = templ;
        sp.animalSpawner = herd;
        return sp;
    }

    GameManager* manager = nullptr;
    eng::Object* level = nullptr;
    eng::Object* herd = nullptr;
};

// Activating the level creates each spawner's animal at its pose, hands it to the cut-scene list, sets it
// free at the root, and switches its camera rig off; its start then detaches the rig.
TEST_F(SpawnTest, SpawnerCreatesAFreeAnimalWithItsRigOff) {
    DeerSpawning& a = spawner(Vec3(5, 0, 10), 90.f);
    DeerSpawning& b = spawner(Vec3(-5, 0, 12), -30.f);
    EXPECT_EQ(a.spawned(), nullptr) << "nothing before the level is active";
    level->setActive(true);

    ASSERT_NE(a.spawned(), nullptr);
    ASSERT_NE(b.spawned(), nullptr);
    ASSERT_EQ(manager->cameraObjects.size(), 2u);
    EXPECT_EQ(manager->cameraObjects[0].get(), a.spawned());
    EXPECT_EQ(manager->cameraObjects[1].get(), b.spawned());
    eng::Object& deer = *a.spawned();
    EXPECT_EQ(deer.name(), "MoveSpawnDeer(Clone)");
    EXPECT_EQ(deer.transform().parent(), nullptr);
    EXPECT_LT(math::magnitude(deer.transform().position() - Vec3(5, 0, 10)), 1e-4f);
    EXPECT_LT(math::angle(deer.transform().rotation(), math::euler(0, 90, 0)), 0.01f);
    DeerMovement* dm = deer.getComponent<DeerMovement>();
    ASSERT_NE(dm, nullptr);
    eng::Object* rig = dm->CameraHolderPersonal.get();
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->activeSelf());

    // Its creation hooks ran once it stood free: the hit handler's animal is the copy, not the level.
    auto* handler = deer.getComponent<Ovik_BulletHiter>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->RootObject.get(), &deer);

    step();
    EXPECT_EQ(rig->transform().parent(), nullptr) << "detached by the animal's start";
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_NE(dm->currWayPoint, nullptr);

    // A second activation creates nothing more.
    level->setActive(false);
    level->setActive(true);
    EXPECT_EQ(manager->cameraObjects.size(), 2u);
}

// The level setup counts the active animals when it activates a level: spawned and placed animals alike, so
// the remaining-animal counter matches the animals that can be killed.
TEST_F(SpawnTest, LevelCountMatchesTheAnimalsAlive) {
    for (int i = 0; i < 4; ++i)
        spawner(Vec3(float(i) * 6.f, 0, 10), 0.f);
    eng::Object& placed = scene->createObject("Zebra(Clone)", level);
    placed.transform().setPosition(Vec3(-10, 0, 20));
    placed.addComponent<eng::CharacterController>().setCenter(Vec3(0, 1, 0));
    placed.addComponent<DeerMovement>();
    manager->level = {level};
    manager->n = 1;

    manager->ActivateLevel();
    EXPECT_EQ(GameManager::deers, 5);
    EXPECT_EQ(int(scene->findObjectsOfType<DeerMovement>().size()), GameManager::deers);
    EXPECT_EQ(manager->cameraObjects.size(), 4u);
    step(10);
    EXPECT_EQ(int(scene->findObjectsOfType<DeerMovement>().size()), 5);
}

// Scene errors: no template name, an unknown template, a template without DeerMovement (it would be killable
// but never counted), and no level setup. Each is logged; nothing crashes.
TEST_F(SpawnTest, SpawnerSceneErrorsAreLogged) {
    DeerSpawning& none = spawner(Vec3(0, 0, 5), 0.f, "");
    DeerSpawning& unknown = spawner(Vec3(0, 0, 6), 0.f, "NoSuchAnimal");
    DeerSpawning& rock = spawner(Vec3(0, 0, 7), 0.f, "MoveSpawnRock");
    level->setActive(true);
    EXPECT_EQ(none.spawned(), nullptr);
    EXPECT_EQ(unknown.spawned(), nullptr);
    EXPECT_TRUE(eng::Log::contains("has no animal template"));
    EXPECT_TRUE(eng::Log::contains("no template named 'NoSuchAnimal'"));
    EXPECT_TRUE(eng::Log::contains("'MoveSpawnRock' has no DeerMovement"));
    EXPECT_EQ(manager->cameraObjects.size(), 1u) << "only the rock was created";

    GameManager::Instance = nullptr;
    eng::Object& late = scene->createObject("LateSpawner");
    late.setActive(false);
    auto& sp = late.addComponent<DeerSpawning>();
    sp.deerInstance = "MoveSpawnDeer";
    late.setActive(true);
    ASSERT_NE(sp.spawned(), nullptr) << "still spawns without a level setup";
    EXPECT_TRUE(eng::Log::contains("no level setup"));
    step();
}
