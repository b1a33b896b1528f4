// The subtitle line: the side a growl is heard from for a listener's heading, the line's wording, and the
// setting that decides whether it shows.
#include "game/level/Subtitles.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/level/StoreKeys.h"

#include <gtest/gtest.h>

namespace {

// The side comes from the source's direction relative to the heading, so at yaw 90 a source on +x
// is ahead and one on +z is to the left. Directions well between two axes, such as (-10, -14),
// name both. Height does not count: a source straight above has no horizontal direction and reads
// "close by".
TEST(SubtitleSide, TheSideFollowsTheListenersHeading) {
    struct Case {
        float yaw;
        eng::Vec3 source;
        const char* side;
    };
    // Yaw 0 faces +z; +x is to the right.
    const Case cases[] = {
        {0.f, {0, 0, 20}, "ahead"},
        {0.f, {0, 0, -20}, "behind you"},
        {0.f, {20, 0, 0}, "to your right"},
        {0.f, {-20, 0, 0}, "to your left"},
        {0.f, {-10, 0, -14}, "behind you, left"},
        {0.f, {10, 3, 14}, "ahead, right"},
        {90.f, {20, 0, 0}, "ahead"},
        {90.f, {0, 0, 20}, "to your left"},
        {180.f, {0, 0, 20}, "behind you"},
        {0.f, {0, 5, 0}, "close by"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Subtitles::sideOf({0, 0, 0}, c.yaw, c.source), c.side)
            << c.yaw << " " << c.source.x << "," << c.source.z;
}

// The animal's name is put in lower case inside the sentence, while the side is added unchanged
// after the comma.
TEST(SubtitleSide, TheLineNamesTheAnimal) {
    EXPECT_EQ(Subtitles::growlLine("Tiger", "behind you, left"), "A tiger growls, behind you, left");
    EXPECT_EQ(Subtitles::growlLine("Wolf", "ahead"), "A wolf growls, ahead");
}

class SubtitlesTest : public ::testing::Test {
  protected:
    SubtitlesTest() {
        eng::Log::setEcho(false);
        eng::Statics::resetAll();
        game::keys::declareKeys();
        eng::PreferenceStore::open(":memory:");
    }
    ~SubtitlesTest() override {
        eng::PreferenceStore::close();
        eng::Statics::resetAll();
    }
    // Runs one frame before returning, so the component has been through its first update when a
    // test calls the static say.
    eng::Text& build() {
        scene.beginBuild();
        eng::Object& o = scene.createObject("Subtitle");
        eng::Text& t = o.addComponent<eng::Text>();
        o.addComponent<Subtitles>();
        scene.endBuild();
        engine.runFrames(1, 1.f / 60.f);
        return t;
    }
    eng::Engine engine;
    // Refers to a scene of the engine above, so engine has to be declared first; members are
    // initialised in order of declaration.
    eng::Scene& scene = engine.resetScene();
};

TEST_F(SubtitlesTest, OnByDefaultForTheFirstLevelAndAsStoredElsewhere) {
    // The two cases with nothing stored must come first. The store stays open through the loop and
    // SubtitlesOn is not removed, so a value written by one case would still be there for the
    // next.
    const struct {
        int level;
        int stored; // -1: nothing stored
        bool shown;
    } cases[] = {{1, -1, true}, {2, -1, false}, {2, 1, true}, {1, 0, false}};
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: 9, 19, 21 and 10 in table order.
        SCOPED_TRACE(c.level * 10 + c.stored);
        eng::PreferenceStore::setInt(game::keys::StartDeerlevel, c.level);
        if (c.stored >= 0) eng::PreferenceStore::setInt(game::keys::SubtitlesOn, c.stored);
        eng::Text& t = build();
        Subtitles::say("A wolf growls, ahead");
        EXPECT_EQ(t.text == "A wolf growls, ahead", c.shown);
        // Removes this subtitle at once, so that the next case has only its own one in the scene.
        scene.destroyImmediate(t.object());
    }
}

TEST_F(SubtitlesTest, ALineGoesAfterItsTime) {
    eng::Text& t = build();
    Subtitles::say("Ten seconds left");
    EXPECT_EQ(t.text, "Ten seconds left");
    // 3.2 s is 192 frames, after which the line must have been cleared.
    engine.runFrames(int(3.2f * 60.f), 1.f / 60.f);
    EXPECT_EQ(t.text, "");
}

} // namespace
