// The `longshot` executable at each graphics setting: the look may change, the run may not. A recorded run
// replays to the same state at "low", "mid" and "high", and a bot run ends the same at all three.
#include "tests/support/GameProcess.h"

using namespace game_process;

namespace {

const char* const kSettings[] = {"low", "mid", "high"};

// The result line without its wall-clock time and the save flag (a replay saves nothing).
std::string simulated(const std::string& out) { return resultLineWithout(out, "real_time|saved"); }

class GraphicsSetting : public ProcessTest {
  protected:
    GraphicsSetting() : ProcessTest("longshot-graphics-") {}
};

} // namespace

// Level 2 with rifle 3 and seed 5: two deer, the second killed by the slow-motion shot, with the blood and
// dust bursts that "low" thins.
TEST_F(GraphicsSetting, ARecordedHuntReplaysToTheSameStateAtEverySetting) {
    const std::string file = path("herd.lsr");
    const Exit rec = longshot("--store :memory: --graphics mid --frames 900 --record '" + file +
                              "' --level 2 --rifle 3 --autoplay --seed 5");
    ASSERT_EQ(rec.code, 0) << rec.out;
    const std::string hash = field(rec.out, "state_hash");
    ASSERT_EQ(hash.size(), 16u) << rec.out;
    ASSERT_EQ(field(rec.out, "kills"), "2") << "the recording hunts: " << rec.out;

    for (const char* g : kSettings) {
        const Exit rep = longshot("--replay '" + file + "' --graphics " + g);
        EXPECT_EQ(rep.code, 0) << g << ": " << rep.out;
        EXPECT_EQ(field(rep.out, "state_hash"), hash) << g << ": " << rep.out;
        EXPECT_EQ(simulated(rep.out), simulated(rec.out)) << g;
        EXPECT_NE(rep.out.find("replay: the run ended where the recording did"), std::string::npos)
            << g << ": " << rep.out;
    }
}

// Level 12 with its predators, played by the bot from the seed alone.
TEST_F(GraphicsSetting, ABotRunWithPredatorsEndsTheSameAtEverySetting) {
    std::string first, firstHash;
    for (const char* g : kSettings) {
        const Exit run =
            longshot(std::string("--store :memory: --level 12 --autoplay --seed 7 --graphics ") + g);
        ASSERT_EQ(run.code, 0) << g << ": " << run.out;
        ASSERT_NE(field(run.out, "kills"), "0") << g << ": the bot hunts: " << run.out;
        if (first.empty()) {
            first = simulated(run.out);
            firstHash = field(run.out, "state_hash");
            ASSERT_EQ(firstHash.size(), 16u) << run.out;
            continue;
        }
        EXPECT_EQ(field(run.out, "state_hash"), firstHash) << g;
        EXPECT_EQ(simulated(run.out), first) << g;
    }
}
