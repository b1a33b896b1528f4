// A startled animal calls in alarm at once and the subtitle line names it and its side; one that runs from
// the start was never startled and stays quiet.
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/store/PreferenceStore.h"
#include "game/content/Content.h"
#include "game/level/GameManager.h"
#include "game/level/Subtitles.h"
#include "game/level/TextTyper.h"
#include "game/wildlife/DeerMovement.h"

#include <gtest/gtest.h>

namespace {

class AlarmCall : public ::testing::Test {
  protected:
    // The order matters: leftovers of earlier tests are cleared first, then the in-memory store,
    // the content and the start level are put in place before the scene that may read them is
    // loaded.
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Statics::resetAll();
        eng::PreferenceStore::open(":memory:");
        game::registerContent();
        eng::PreferenceStore::setInt("StartDeerlevel", 1);
        ASSERT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
        ASSERT_NE(GameManager::Instance, nullptr);
        rifle = GameManager::Instance->finalSniper.get();
        ASSERT_NE(rifle, nullptr);
        engine.runFrames(1, 1.f / 60.f); // the briefing starts...
        TextTyper::chkTrue = true;       // ...and play has begun
    }
    void TearDown() override {
        eng::PreferenceStore::close();
        eng::Statics::resetAll();
    }
    // A stag `metres` away along the rifle's own right (x) and forward (z).
    eng::Object& stag(float right, float ahead) {
        // Offsets follow the rifle's own axes, so left, ahead and behind hold whichever way the
        // level has it facing.
        eng::Object* a = eng::Templates::spawn("Dear");
        EXPECT_NE(a, nullptr);
        const eng::Transform& t = rifle->transform();
        a->transform().setPosition(t.position() + t.right() * right + t.forward() * ahead);
        return *a;
    }
    void step(int n = 1) { engine.runFrames(n, 1.f / 60.f); }

    eng::Engine engine;
    eng::Object* rifle = nullptr;
};

TEST_F(AlarmCall, AStartledAnimalCallsAndTheSubtitleNamesItsSide) {
    // A negative right means left, and a negative ahead means behind. The last stag is 10 m to the
    // right but 40 m back, so the larger offset has to decide the wording.
    const struct {
        float right, ahead;
        const char* line;
    } cases[] = {{0.f, 40.f, "A stag calls in alarm, ahead"},
                 {-40.f, 0.f, "A stag calls in alarm, to your left"},
                 {10.f, -40.f, "A stag calls in alarm, behind you"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        eng::Object& a = stag(c.right, c.ahead);
        step();
        auto* move = a.getComponent<DeerMovement>();
        ASSERT_NE(move, nullptr);
        // The animal must spend a frame at rest, because the alarm answers the change from
        // standing to running.
        move->running = false; // grazing
        step();
        eng::Log::clear();
        auto* voice = a.getComponent<eng::AudioSource>();
        ASSERT_NE(voice, nullptr);
        const int before = voice->oneShotCount();
        // The stag may have moved during the two steps, so it is put back before its side is
        // judged.
        a.transform().setPosition(rifle->transform().position() + rifle->transform().right() * c.right +
                                  rifle->transform().forward() * c.ahead);
        move->running = true; // a bullet's path crossed its startle zone
        step();
        EXPECT_TRUE(eng::Log::contains(std::string("Subtitle: ") + c.line));
        EXPECT_EQ(voice->oneShotCount(), before + 1) << "the alarm call itself";
        eng::Log::clear();
        // Half a second of continued running must add no second line.
        step(30);
        EXPECT_FALSE(eng::Log::contains("calls in alarm")) << "one alarm a startle";
        // Removed at once, so that this stag cannot call during the next case.
        engine.scene().destroyImmediate(a);
    }
}

TEST_F(AlarmCall, ARunnerFromTheStartGivesNoAlarm) {
    eng::Object& a = stag(0.f, 40.f);
    // Set before any frame has run, so the animal has not been seen at rest.
    a.getComponent<DeerMovement>()->running = true;
    eng::Log::clear();
    step(10);
    EXPECT_FALSE(eng::Log::contains("calls in alarm"));
}

} // namespace
