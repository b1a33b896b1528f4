#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/Content.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/level/GUIManager.h"
#include "game/rifle/Gun.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kTargetHeight = 0.5f; // low enough for the smallest species' chest
constexpr float kNearest = 40.f, kFarthest = 95.f;

class LevelLayout : public HeadlessFixture {
  protected:
    LevelLayout() : HeadlessFixture(kFrame, StartScene::Engine) {
        useMemoryStore();
        game::registerContent();
    }
};

// Points over a level's herd area, a grid 4 m apart clipped to the area's circle, each at chest height.
std::vector<eng::Vec3> herdArea(const game::tuning::LevelTuning& l) {
    std::vector<eng::Vec3> out;
    const float r = l.herdRadius;
    for (float x = -r; x <= r; x += 4.f)
        for (float z = -r; z <= r; z += 4.f)
            if (x * x + z * z <= r * r)
                out.push_back(
                    game::world::onGround(l.herdCentreXZ.x + x, l.herdCentreXZ.y + z, kTargetHeight));
    return out;
}

// Every level's herd area lies at the distances the rifles are built for and is seen from its spawn point:
// the ground hides no part of it, and trees, rocks and buildings hide little.
TEST_F(LevelLayout, EachHerdAreaIsInRangeAndInSightOfItsSpawnPoint) {
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const auto& l = game::tuning::kLevels[size_t(level - 1)];
        const float centre = glm::length(l.herdCentreXZ - l.spawnXZ);
        EXPECT_GE(centre - l.herdRadius, kNearest);
        EXPECT_LE(centre + l.herdRadius, kFarthest);

        eng::PreferenceStore::setInt("StartDeerlevel", level);
        eng::PreferenceStore::setInt("Sniper", 1);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
        engine.runFrames(2, kFrame);
        ASSERT_NE(GUIManager::Instance, nullptr);
        eng::Camera* eyeCam = GUIManager::Instance->fpsCam.get();
        ASSERT_NE(eyeCam, nullptr);
        const eng::Vec3 eye = eyeCam->transform().position();
        EXPECT_NEAR(glm::length(eng::Vec2(eye.x, eye.z) - l.spawnXZ), 0.f, 1.f);

        // The rifle faces the herd area.
        const eng::Vec2 toHerd = l.herdCentreXZ - l.spawnXZ;
        const float bearing = std::atan2(toHerd.x, toHerd.y) * eng::math::kRad2Deg;
        EXPECT_LE(std::abs(eng::math::deltaAngle(l.spawnYaw, bearing)), 30.f);

        int ground = 0, anything = 0, points = 0;
        for (const eng::Vec3& p : herdArea(l)) {
            ++points;
            const eng::Vec3 d = p - eye;
            const float reach = glm::length(d) - 0.5f;
            eng::RaycastHit hit;
            if (eng::Physics::raycast(eye, d, hit, reach, eng::Physics::kDefaultRaycastLayers,
                                      eng::QueryTriggers::Ignore)) {
                ++anything;
                if (hit.object() && hit.object()->name() == "Terrain") ++ground;
            }
        }
        ASSERT_GT(points, 50);
        EXPECT_EQ(ground, 0) << ground << " of " << points << " points behind the ground";
        EXPECT_LE(anything, points / 10) << anything << " of " << points << " points hidden";
    }
}

} // namespace
