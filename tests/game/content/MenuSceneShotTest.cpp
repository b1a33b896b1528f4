// The menu as drawn: the level map's pictures show the level's own ground, not a grey box, and the
// loading panel covers the screen.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/render/HeightField.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/content/Content.h"
#include "game/content/World.h"
#include "game/frontend/MenuManager.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Frames are stepped by hand at this fixed length, so the counts given to runFrames are sixtieths
// of a second: 60 frames are one second of menu time.
constexpr float kFrame = 1.f / 60.f;

// Unlike a headless test, this one runs a real renderer that draws off screen, so a test can read
// the pixels back or ask for the triangles drawn.
class MenuShot : public ::testing::Test {
  protected:
    // Shared state is put in order before the engine exists: statics cleared, a small screen set,
    // an in-memory store opened and the scenes registered. The renderer comes last and takes up
    // the screen size set above. A machine without a context fails the assertion here, and gtest
    // then skips the test body but still runs TearDown.
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Statics::resetAll();
        eng::Screen::setSize(640, 360);
        eng::PreferenceStore::open(":memory:");
        game::registerContent();
        engine = std::make_unique<eng::Engine>();
        eng::InputSystem::install();
        renderer = &engine->addSystem(eng::Renderer::offscreen());
        ASSERT_TRUE(renderer->hasContext()) << "no offscreen GL context on this machine";
    }
    // The engine goes first and takes the renderer with it, so whatever runs while the scene is
    // destroyed still finds the store open. The screen size is global and is put back for the
    // tests that follow.
    void TearDown() override {
        engine.reset();
        eng::PreferenceStore::close();
        eng::Screen::setSize(1280, 720);
    }
    struct Stats {
        eng::Vec3 mean{0};
        float lumaSpread = 0;
    };
    // Measures the middle of a rectangle, leaving out a tenth of the width at each side and a
    // fifth of the height at top and bottom. A 100 by 100 rectangle is read over about 80 by 60
    // pixels. The rectangle must leave at least one pixel to read, because the sums are divided by
    // the count.
    Stats statsIn(const eng::Image& img, const eng::Rect& r) {
        Stats s;
        float sum = 0, sum2 = 0;
        int n = 0;
        for (int y = int(r.y + r.h * 0.2f); y < int(r.y + r.h * 0.8f); ++y)
            for (int x = int(r.x + r.w * 0.1f); x < int(r.x + r.w * 0.9f); ++x) {
                const uint8_t* p = img.at(x, y);
                eng::Vec3 c(p[0] / 255.f, p[1] / 255.f, p[2] / 255.f);
                s.mean += c;
                // The weights add up to 1, so brightness stays between 0 and 1 like the channels.
                const float l = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
                sum += l;
                sum2 += l * l;
                ++n;
            }
        s.mean /= float(n);
        // Standard deviation from running sums: the mean of the squares less the square of the
        // mean. Pixels half at 0.2 and half at 0.4 give 0.1 - 0.09, so a spread of 0.1. Rounding
        // can push a flat area slightly below zero, and the max keeps the square root from giving
        // NaN.
        s.lumaSpread = std::sqrt(std::max(0.f, sum2 / float(n) - (sum / float(n)) * (sum / float(n))));
        return s;
    }
    std::unique_ptr<eng::Engine> engine;
    // Borrowed from the engine, which owns it; it must not be used after the engine is reset.
    eng::Renderer* renderer = nullptr;
};

TEST_F(MenuShot, TheLevelMapShowsTheLevelsGround) {
    eng::PreferenceStore::setInt("DeerLevelCompleted", 3);
    ASSERT_TRUE(engine->loadSceneNow(game::kMenuSceneIndex));
    engine->runFrames(2, kFrame);
    MenuManager* m = MenuManager::Instance;
    ASSERT_NE(m, nullptr);
    m->SelectWeapon(1);
    m->PlayLevel(1);
    engine->runFrames(60, kFrame);
    eng::Image img = renderer->readPixels();
    ASSERT_FALSE(img.empty());
    // The first button's own screen rectangle picks the pixels, so the check follows the picture
    // if the layout moves.
    const Stats open = statsIn(img, m->levelsbut[0]->getComponent<eng::RectTransform>()->screenRect());
    EXPECT_GT(open.mean.y, open.mean.z) << "grassland: more green than blue";
    EXPECT_GT(open.mean.y, 0.25f);
    EXPECT_GT(open.lumaSpread, 0.03f) << "hills, herd and stand, not a flat box";
}

TEST_F(MenuShot, TheLoadingPanelCoversTheScreen) {
    ASSERT_TRUE(engine->loadSceneNow(game::kMenuSceneIndex));
    engine->runFrames(2, kFrame);
    MenuManager::Instance->loadscenlevel();
    engine->runFrames(10, kFrame);
    eng::Image img = renderer->readPixels();
    ASSERT_FALSE(img.empty());
    // The three channels are added up, so the limit is 40 out of 765, or about 13 a channel:
    // nearly black.
    const uint8_t* corner = img.at(20, 20);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 40) << "the backdrop is hidden behind the loading panel";
}

// Once drawn, the backdrop's ground is held by the GPU alone: its arrays go, what it answers without them
// stays.
TEST_F(MenuShot, TheBackdropsGroundLeavesItsArraysToTheGpu) {
    ASSERT_TRUE(engine->loadSceneNow(game::kMenuSceneIndex));
    engine->runFrames(3, kFrame);
    eng::Object* ground = engine->scene().find("Env/Terrain");
    ASSERT_NE(ground, nullptr);
    const auto mesh = ground->getComponent<eng::MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->hasArrays());
    EXPECT_TRUE(mesh->vertices.empty());
    const int cells = game::world::ground().cells();
    // Two triangles fill each square cell of the ground, so 100 cells a side would make 20000. The
    // mesh must still give this count with its vertex array empty.
    EXPECT_EQ(mesh->triangleCount(), cells * cells * 2);
    EXPECT_TRUE(mesh->faceted());
    EXPECT_GT(mesh->bounds().extents().x, 100.f);
    // Drawn all the same: the chunks in view, near ones in full, far ones at half detail.
    const long withGround = renderer->stats().triangles;
    // The ground's share is found by taking it away: the count is saved first, then one frame is
    // drawn without it. The difference must pass a quarter of the full mesh, which leaves room for
    // chunks out of view or at half detail.
    ground->setActive(false);
    engine->runFrames(1, kFrame);
    EXPECT_GT(withGround - renderer->stats().triangles, cells * cells / 2);
}

// The menu keeps its backdrop's meshes for the next visit; while a level runs, their GPU copies are let go,
// and they are drawn again from the same meshes once the menu is back.
TEST_F(MenuShot, TheBackdropsGpuCopiesGoWhileALevelRunsAndComeBackWithTheMenu) {
    ASSERT_TRUE(engine->loadSceneNow(game::kMenuSceneIndex));
    engine->runFrames(3, kFrame);
    eng::Object* ground = engine->scene().find("Env/Terrain");
    ASSERT_NE(ground, nullptr);
    // Holding a share of the mesh keeps it alive across both scene changes. It can be questioned
    // while the level runs, and the later pointer comparison can't be fooled by a new mesh at a
    // reused address.
    const std::shared_ptr<eng::Mesh> mesh = ground->getComponent<eng::MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh->gpu.live()) << "drawn in the menu";
    const long menuTriangles = renderer->stats().triangles;

    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    ASSERT_TRUE(engine->loadSceneNow(game::kGameplaySceneIndex));
    engine->runFrames(3, kFrame);
    EXPECT_FALSE(mesh->gpu.live()) << "the menu's ground is not the level's";

    ASSERT_TRUE(engine->loadSceneNow(game::kMenuSceneIndex));
    engine->runFrames(3, kFrame);
    // The earlier pointer belonged to the scene that was replaced, so the object is looked up
    // afresh.
    ground = engine->scene().find("Env/Terrain");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getComponent<eng::MeshRenderer>()->mesh, mesh) << "the same mesh, kept";
    EXPECT_TRUE(mesh->gpu.live());
    EXPECT_EQ(renderer->stats().triangles, menuTriangles) << "drawn as on the first visit";
}

} // namespace
