// The `longshot` executable itself: recorded runs replay to the same state, damaged replays and flags it
// can't mean are refused with exit 2 and a message naming what is wrong, and every level run reports.
#include "tests/support/GameProcess.h"
#include "engine/store/PreferenceStore.h"

#include <fstream>

namespace fs = std::filesystem;
using namespace game_process;

namespace {

// The result line without its wall-clock time.
std::string resultLine(const std::string& out) { return resultLineWithout(out, "real_time"); }

class GameProcess : public ProcessTest {
  protected:
    GameProcess() : ProcessTest("longshot-process-") {}
};

// The run is made twice, first recorded and then replayed from the file alone, and the two results
// are compared by state hash and by the rest of the result line.
TEST_F(GameProcess, ARecordedBotRunReplaysToTheSameStateAndOutcome) {
    const std::string file = path("r.lsr");
    const Exit rec = longshot("--store :memory: --record '" + file + "' --level 3 --autoplay --seed 9");
    ASSERT_EQ(rec.code, 0) << rec.out;
    ASSERT_TRUE(fs::exists(file));
    const std::string hash = field(rec.out, "state_hash");
    // Checked before the replay so that the comparison further down can't succeed merely because
    // both runs left the hash out.
    ASSERT_EQ(hash.size(), 16u) << rec.out;
    EXPECT_EQ(field(rec.out, "seed"), "9");
    EXPECT_EQ(field(rec.out, "outcome"), "won");

    // No level or seed is passed, and both would be refused next to --replay, so whatever the
    // replay plays has to come from the recording.
    const Exit rep = longshot("--replay '" + file + "'");
    ASSERT_EQ(rep.code, 0) << rep.out;
    EXPECT_EQ(field(rep.out, "state_hash"), hash);
    EXPECT_EQ(resultLine(rep.out), resultLine(rec.out));
    EXPECT_NE(rep.out.find("replay: the run ended where the recording did"), std::string::npos) << rep.out;
}

// Two runs with the same arguments must draw different seeds, and a third run given the first
// one's printed seed must end in the first one's state.
TEST_F(GameProcess, AnUnseededRunPrintsTheSeedThatRepeatsIt) {
    const std::string args = "--store :memory: --level 2 --autoplay --frames 900";
    const Exit a = longshot(args);
    const Exit b = longshot(args);
    ASSERT_EQ(a.code, 0) << a.out;
    const std::string seed = field(a.out, "seed");
    // An empty seed would leave the --seed of the third run without a value, which is refused, so
    // the test stops here instead.
    ASSERT_FALSE(seed.empty()) << a.out;
    EXPECT_NE(seed, field(b.out, "seed")); // two draws of 64 bits
    const Exit again = longshot(args + " --seed " + seed);
    EXPECT_EQ(field(again.out, "state_hash"), field(a.out, "state_hash"));
    EXPECT_EQ(field(again.out, "seed"), seed);
}

// Pass timing reports the frames drawn (headless, the one drawn offscreen for the screenshot): each camera
// that drew and the frame's own passes.
TEST_F(GameProcess, PassTimesReportEachCameraAndTheFrame) {
    const Exit run = longshot("--store :memory: --level 1 --autoplay idle --seed 3 --frames 90 --pass-times "
                              "--screenshot '" +
                              path("shot.png") + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    EXPECT_NE(run.out.find("passes: frame frames=1 clear="), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" overlay="), std::string::npos) << run.out;
    const size_t camera = run.out.find("passes: camera \"");
    ASSERT_NE(camera, std::string::npos) << run.out;
    // Cuts out the first camera's line only, so a pass found in the frame line or in another
    // camera's line can't satisfy the checks. If the output ends without a newline, substr stops
    // at the end of the text.
    const std::string line = run.out.substr(camera, run.out.find('\n', camera) - camera);
    // The leading space and the equals sign make each entry match a whole field name and not the
    // tail of a longer one.
    for (const char* pass : {" clear=", " opaque=", " sky=", " transparent=", " effects=", " total="})
        EXPECT_NE(line.find(pass), std::string::npos) << pass << " in " << line;
    // Without the flag nothing is timed or printed.
    const Exit plain = longshot("--store :memory: --level 1 --autoplay idle --seed 3 --frames 30");
    EXPECT_EQ(plain.out.find("passes:"), std::string::npos);
}

// One good recording is made, then spoiled in several ways. Each copy must be refused for its own
// reason, so the message is checked as well as the exit code.
TEST_F(GameProcess, DamagedTruncatedOrForeignReplaysAreRefused) {
    const std::string good = path("good.lsr");
    ASSERT_EQ(
        longshot("--store :memory: --record '" + good + "' --level 1 --autoplay --seed 3 --frames 300").code,
        0);
    std::string bytes;
    {
        std::ifstream f(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    // The edits below index bytes 8 and 30 and cut 7 bytes off the end, so the recording must be
    // long enough for them.
    ASSERT_GT(bytes.size(), 40u);
    std::string flipped = bytes;
    // XOR with a nonzero value is certain to change the byte whatever it held, while writing a
    // fixed value could leave it as it was.
    flipped[30] = char(flipped[30] ^ 0x5a);
    std::string foreign = bytes;
    foreign[8] = 9; // another format version
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // The name serves both as the file name and as the label in failure messages; some names hold
    // spaces, which is why the path is quoted on the command line.
    const std::vector<Case> cases = {
        {"empty", "", "empty"},
        {"truncated", bytes.substr(0, bytes.size() - 7), "truncated"},
        {"damaged", flipped, "checksum"},
        {"another format", foreign, "format 9"},
        {"not a replay", "hello, I am text", "not a replay file"},
    };
    for (const Case& c : cases) {
        const std::string file = path(std::string(c.name) + ".lsr");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the process below opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const Exit e = longshot("--replay '" + file + "'");
        EXPECT_EQ(e.code, 2) << c.name << ": " << e.out;
        EXPECT_NE(e.out.find("is refused: "), std::string::npos) << c.name << ": " << e.out;
        EXPECT_NE(e.out.find(c.says), std::string::npos) << c.name << ": " << e.out;
        // A result line would mean that a run was reported in spite of the refusal.
        EXPECT_EQ(e.out.find("result:"), std::string::npos) << c.name;
    }
    const Exit missing = longshot("--replay '" + path("none.lsr") + "'");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("can't be opened"), std::string::npos) << missing.out;
}

TEST_F(GameProcess, FlagsItCantMeanAreRefusedByName) {
    struct Case {
        const char* args;
        const char* says;
    };
    // 18446744073709551616 is 2 to the power 64, one more than a 64-bit seed can hold. An empty
    // value after an equals sign counts as missing and must not swallow the flag that follows, as
    // in "--level= --headless", while a quoted empty scene name gets a message of its own.
    const std::vector<Case> cases = {
        {"--seed -1", "--seed must be a whole number"},
        {"--seed 18446744073709551616", "--seed must be a whole number"},
        {"--seed 2.5", "--seed must be a whole number"},
        {"--seed=", "--seed needs a value"},
        {"--scene ''", "--scene needs a scene name"},
        {"--scene=", "--scene needs a value"},
        {"--level= --headless", "--level needs a value"},
        {"--rifle= --level 2", "--rifle needs a value"},
        {"--level 3 --frames", "--frames needs a value"},
        {"--record", "--record needs a value"},
        {"--replay x.lsr --level 2", "--level can't be used with it"},
        {"--replay x.lsr --seed 4", "--seed can't be used with it"},
        {"--level 13", "--level"},
        {"--max-fps 1001", "--max-fps"},
        {"--max-fps -5", "--max-fps"},
        {"--scene NoSuchScene", "no scene named 'NoSuchScene'"},
        {"--record /nonexistent-folder/r.lsr", "--record can't write '/nonexistent-folder/r.lsr'"},
    };
    // The common flags come first so that a case ending in a bare flag, such as "--record", really
    // ends the command line. The single frame keeps a run short if a flag is accepted by mistake.
    for (const Case& c : cases) {
        const Exit e = longshot(std::string("--store :memory: --frames 1 ") + c.args);
        EXPECT_EQ(e.code, 2) << c.args << ": " << e.out;
        EXPECT_NE(e.out.find(c.says), std::string::npos) << c.args << ": " << e.out;
    }
    // The largest seed there is still runs.
    const Exit top = longshot("--store :memory: --level 1 --frames 5 --seed 18446744073709551615");
    EXPECT_EQ(top.code, 0) << top.out;
    EXPECT_EQ(field(top.out, "seed"), "18446744073709551615");
}

TEST_F(GameProcess, AStoredLevelOutsideTheRangeStillReportsItsRun) {
    for (int stored : {0, 13, -4}) {
        const std::string store = path("level" + std::to_string(stored) + ".db");
        // The setting is written from the test process and the store closed again before the game
        // starts, because the game opens the same file.
        eng::PreferenceStore::open(store);
        eng::PreferenceStore::setInt("StartDeerlevel", stored);
        eng::PreferenceStore::close();
        // The scene is named instead of a level, so the level number comes from the store. After
        // 120 frames the hunt is still open, hence "unfinished", and the level must be reported as
        // stored, not clamped: 13 stays 13.
        const Exit e = longshot("--store '" + store + "' --scene _Gameplay --frames 120 --seed 1");
        EXPECT_EQ(e.code, 0) << e.out;
        EXPECT_EQ(field(e.out, "level"), std::to_string(stored)) << e.out;
        EXPECT_EQ(field(e.out, "outcome"), "unfinished") << e.out;
    }
}

} // namespace
