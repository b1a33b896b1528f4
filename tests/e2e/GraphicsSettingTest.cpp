// The `longshot` executable at each graphics setting: the look may change, the run may not. A recorded run
// replays to the same state at "low", "mid" and "high", and a bot run ends the same at all three.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kSettings[] = {"low", "mid", "high"};

struct Exit {
    int code = -1;
    std::string out; // stdout and stderr together
};

// Runs the game headless with `args` (the test's own paths and words).
Exit longshot(const std::string& args) {
    const std::string cmd = std::string("'") + LONGSHOT_BINARY + "' --headless " + args + " 2>&1";
    Exit e;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return e;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        e.out.append(buf, n);
    const int status = pclose(p);
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return e;
}

std::string field(const std::string& out, const std::string& name) {
    std::smatch m;
    if (std::regex_search(out, m, std::regex("result: .*\\b" + name + "=([^ \\n]+)"))) return m[1];
    return {};
}

// The result line without its wall-clock time and the save flag (a replay saves nothing).
std::string simulated(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("result: [^\\n]*"))) return {};
    return std::regex_replace(m.str(), std::regex(" (real_time|saved)=[^ ]+"), "");
}

class GraphicsSetting : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("longshot-graphics-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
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
