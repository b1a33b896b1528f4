// Runs repeat: the same seed and input end in the same state, a recorded run replayed through the input
// state ends where it did, and another seed moves the animals differently.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"
#include "game/level/StateHash.h"
#include "game/wildlife/DeerMovement.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.f / 60.f;

// What one call of play() leaves for the tests to compare. animalsEarly stays empty when the run
// ends before frame 480, so a test must check that before comparing two of them.
struct RunEnd {
    std::string outcome;
    uint64_t hash = 0;
    long frames = 0;
    int shots = 0;
    std::vector<eng::Vec3> animalsEarly; // where the animals stood a few seconds in
};

class RepeatableRun : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setEcho(false);
        game::registerContent();
    }
    void TearDown() override {
        HuntingBot::mode = HuntingBot::Mode::Off;
        eng::ScriptedInput::clear();
        eng::PreferenceStore::close();
    }

    // The bot hunts `level` from a fresh start; a recorder hears the run, or a replay plays it.
    RunEnd play(uint64_t seed, int level, int maxFrames, eng::InputRecorder* rec = nullptr,
                eng::InputReplay* replay = nullptr) {
        eng::Log::clear();
        // The statics, the scripted input, the store and the seed are set back before the engine
        // is built. A test calls play() more than once in one process, and a later run must not
        // start from what the earlier one left.
        eng::Statics::resetAll();
        eng::ScriptedInput::clear();
        eng::PreferenceStore::open(":memory:");
        eng::PreferenceStore::setInt("StartDeerlevel", level);
        eng::PreferenceStore::setInt("Sniper", 1);
        eng::Random::seed(seed);
        HuntingBot::mode = HuntingBot::Mode::Hunt;
        RunEnd end;
        {
            // The engine lives in this inner block, so it is destroyed before the store is closed.
            // The outcome and the hash are read inside the block, while the scene still exists.
            eng::Engine engine;
            eng::InputSystem::install();
            if (rec) rec->attach();
            if (replay) replay->attach();
            EXPECT_TRUE(engine.loadSceneNow(game::kGameplaySceneIndex));
            // A replay runs for its own recorded length and ignores maxFrames, which is why its
            // caller can pass 0.
            const long limit = replay ? replay->frames() : maxFrames;
            while (!engine.quitRequested() && end.frames < limit) {
                // Frames are numbered from 1 here: end.frames + 1 is the frame about to run. The
                // recorder and the replay must use the same numbering, or lengths would shift by a
                // frame.
                if (rec) rec->frameLength(end.frames + 1, kFrame);
                engine.frame(replay ? replay->frameSeconds(end.frames + 1) : kFrame);
                ++end.frames;
                // Frame 480 is 8 s in. The count has just gone up, so this matches once per run.
                if (end.frames == 60 * 8)
                    for (DeerMovement* m : engine.scene().findObjectsOfType<DeerMovement>())
                        end.animalsEarly.push_back(m->transform().position());
            }
            end.outcome = RunReport::outcome();
            end.hash = StateHash::compute();
            end.shots = RunReport::shots;
            if (rec) rec->finish(end.frames);
            if (replay) replay->detach();
        }
        eng::PreferenceStore::close();
        return end;
    }
};

TEST_F(RepeatableRun, TheSameSeedEndsInTheSameStateAndAnotherSeedMovesTheAnimalsElsewhere) {
    // The cap is 10,800 frames, three minutes of game time; a hunt that ends sooner asks to quit.
    const RunEnd a = play(7, 2, 60 * 60 * 3);
    const RunEnd b = play(7, 2, 60 * 60 * 3);
    EXPECT_EQ(a.outcome, "won");
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.hash, b.hash);
    // Two empty lists would compare equal, so the next check would prove nothing without this one.
    ASSERT_FALSE(a.animalsEarly.empty());
    EXPECT_EQ(a.animalsEarly, b.animalsEarly);

    const RunEnd c = play(8, 2, 60 * 60 * 3);
    EXPECT_NE(a.hash, c.hash);
    EXPECT_NE(a.animalsEarly, c.animalsEarly);
}

TEST_F(RepeatableRun, ARecordedHuntReplayedThroughTheInputStateEndsWhereItDid) {
    eng::InputRecorder rec;
    const RunEnd live = play(9, 3, 60 * 60 * 4, &rec);
    ASSERT_EQ(live.outcome, "won");
    EXPECT_GT(live.shots, 0);
    EXPECT_FALSE(rec.replay().events.empty());

    eng::InputReplay player(rec.replay());
    // The seed and level match the live run, since the recording stands for the input alone.
    const RunEnd replayed = play(9, 3, 0, nullptr, &player);
    EXPECT_EQ(replayed.outcome, live.outcome);
    EXPECT_EQ(replayed.shots, live.shots);
    EXPECT_EQ(replayed.frames, live.frames);
    EXPECT_EQ(replayed.hash, live.hash);
    EXPECT_EQ(player.pending(), 0u);
}

} // namespace
