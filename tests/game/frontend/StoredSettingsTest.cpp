// A run that starts straight in a level keeps the player's stored sound and graphics choices.
#include "game/frontend/StoredSettings.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Statics.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/PreferenceStore.h"
#include "game/frontend/GraphicsLevels.h"

#include <gtest/gtest.h>

namespace {

// Volume and render quality are global to the engine, so both are set to known values before a
// test and put back after it. The store lives in memory and starts empty.
class StoredSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Statics::resetAll();
        eng::PreferenceStore::open(":memory:");
        eng::AudioListener::setVolume(1.f);
        game::graphics::apply(game::graphics::kMid);
    }
    void TearDown() override {
        eng::AudioListener::setVolume(1.f);
        game::graphics::apply(game::graphics::kMid);
        eng::PreferenceStore::close();
    }
};

// Known words set the volume and draw distance. An empty or unknown music word leaves the volume
// alone, while an empty or unknown quality falls back to medium.
TEST_F(StoredSettings, StoredChoicesReachTheEngine) {
    struct Case {
        const char* music;
        const char* quality;
        float volumeBefore, volume;
        float drawDistance;
    };
    const Case cases[] = {
        {"Off", "low", 1.f, 0.f, game::graphics::kLow.drawDistance},
        {"On", "high", 0.f, 1.f, game::graphics::kHigh.drawDistance},
        {"", "", 0.5f, 0.5f, game::graphics::kMid.drawDistance}, // nothing stored: sound as it is, mid
        {"loud", "ultra", 0.5f, 0.5f, game::graphics::kMid.drawDistance} // unknown values: the same
    };
    for (const Case& c : cases) {
        eng::PreferenceStore::setString("Music", c.music);
        eng::PreferenceStore::setString("qualitylevel", c.quality);
        // The starting volume is the opposite of the expected one, or 0.5 where nothing may change
        // it.
        eng::AudioListener::setVolume(c.volumeBefore);
        // Starts from a level other than the expected one: high when low is due, otherwise low. A
        // call that applied nothing would then leave the wrong draw distance.
        game::graphics::apply(game::graphics::kLow.drawDistance == c.drawDistance ? game::graphics::kHigh
                                                                                  : game::graphics::kLow);
        game::applyStoredSettings();
        EXPECT_EQ(eng::AudioListener::volume(), c.volume) << c.music;
        EXPECT_EQ(eng::RenderSettings::quality().drawDistance, c.drawDistance) << c.quality;
    }
}

} // namespace
