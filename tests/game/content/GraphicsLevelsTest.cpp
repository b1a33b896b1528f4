// The graphics setting changes what the game draws: the engine's quality (anti-aliasing, draw distance,
// particles) and the ground's dressing, while everything that plays (trees, rocks, colliders) stays put.
#include "game/frontend/GraphicsLevels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/Content.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Holds copies of what one run built, because the engine and its scene are gone when buildWith
// returns.
struct Built {
    std::map<std::string, int> counts;
    std::vector<eng::Vec3> obstacles; // trees and rocks, in order
    eng::RenderSettings::Quality quality;
    float fogEnd = 0;
};

// Runs a whole game start for one setting. Statics are reset and a fresh in-memory store opened
// first, so nothing carries over from the run before, and the setting is stored before the content
// is registered and the scene loaded.
Built buildWith(const char* stored) {
    eng::Log::setEcho(false);
    eng::Statics::resetAll();
    eng::PreferenceStore::open(":memory:");
    // With an empty string the key is not written at all, so the run shows the default.
    if (*stored) eng::PreferenceStore::setString("qualitylevel", stored);
    eng::PreferenceStore::setInt("StartDeerlevel", 1);
    game::registerContent();
    eng::Engine engine;
    EXPECT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
    Built b;
    for (auto& o : engine.scene().objects()) {
        ++b.counts[o->name()];
        // Positions are kept in scene order, so comparing two runs checks the number, the places
        // and the order of the obstacles at once.
        if (o->name() == "Pine" || o->name() == "Tree" || o->name() == "Rock")
            b.obstacles.push_back(o->transform().position());
    }
    b.quality = eng::RenderSettings::quality();
    b.fogEnd = eng::RenderSettings::current(engine.scene()).fogEnd;
    eng::PreferenceStore::close();
    return b;
}

TEST(GraphicsLevels, EachLevelDrawsItsShareAndThePlayingFieldStaysTheSame) {
    const Built low = buildWith("low"), mid = buildWith("mid"), high = buildWith("high"),
                none = buildWith("");
    // Compares the count for each object name in the scene, not just the dressing.
    EXPECT_EQ(none.counts, mid.counts) << "an empty setting counts as mid";
    EXPECT_EQ(low.obstacles, mid.obstacles);
    EXPECT_EQ(high.obstacles, mid.obstacles);
    EXPECT_LT(low.counts.at("Grass"), mid.counts.at("Grass"));
    EXPECT_GT(high.counts.at("Grass"), mid.counts.at("Grass"));
    EXPECT_LT(low.counts.at("Bush"), mid.counts.at("Bush"));
    for (const Built* b : {&low, &mid, &high}) {
        EXPECT_EQ(b->quality.msaaSamples, 0); // a software renderer pays dearly for it
        EXPECT_FLOAT_EQ(b->quality.renderScale, 1.f);
    }
    EXPECT_FALSE(low.quality.edgeSmoothing);
    EXPECT_FALSE(mid.quality.edgeSmoothing);
    EXPECT_TRUE(high.quality.edgeSmoothing);
    EXPECT_FALSE(low.quality.lensDistortion);
    EXPECT_TRUE(mid.quality.lensDistortion);
    EXPECT_TRUE(high.quality.lensDistortion);
    EXPECT_LT(low.quality.drawDistance, mid.quality.drawDistance);
    EXPECT_LT(low.quality.particleDensity, mid.quality.particleDensity);
    // The fog must be full before the far limit, or distant things would vanish at a visible edge.
    EXPECT_LT(low.fogEnd, low.quality.drawDistance) << "the fog hides where the view is cut";
    EXPECT_GT(high.fogEnd, mid.fogEnd);
}

// The limit is global and is applied when a projection matrix is asked for: the same camera gives
// two different matrices before and after the level is set.
TEST(GraphicsLevels, TheDrawDistanceLimitsEveryCamerasFarPlane) {
    eng::Statics::resetAll();
    eng::Engine engine;
    eng::Camera& cam = engine.resetScene().createObject("Cam").addComponent<eng::Camera>();
    cam.setClipPlanes(0.3f, 1000.f);
    const eng::Mat4 full = cam.projectionMatrix();
    game::graphics::apply(game::graphics::kLow);
    const eng::Mat4 cut = cam.projectionMatrix();
    // A point 500 m ahead lies inside the full view and beyond the low level's far plane.
    auto depth = [](const eng::Mat4& p) {
        // Dividing z by w gives normalised depth, which is 1 at the far plane. At 500 m with
        // planes 0.3 and 1000 it is just under 1; once the far plane is nearer than 500 m it goes
        // above 1.
        eng::Vec4 c = p * eng::Vec4(0, 0, 500.f, 1);
        return c.z / c.w;
    };
    EXPECT_LT(depth(full), 1.f);
    EXPECT_GT(depth(cut), 1.f);
    EXPECT_EQ(cam.farClipPlane(), 1000.f) << "the camera's own setting is kept";
    // Resetting the statics restores the default limit of 1000, so the low level does not leak
    // into later tests.
    eng::Statics::resetAll();
    EXPECT_EQ(eng::RenderSettings::quality().drawDistance, 1000.f);
}

} // namespace
