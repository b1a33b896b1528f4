// The progress store across real processes: the game itself on stores it can't write, copies of it racing
// on one store, and a writer killed while it writes.
#include "../engine/store/StoreTestFiles.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using eng::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// A started process and the read end of its output pipe. Whoever holds it passes it to finish()
// once, which closes the pipe and reaps the process.
struct Child {
    pid_t pid = -1;
    int out = -1; // the child's stdout and stderr
};

// Forks and runs args[0] with its stdout and stderr joined in one pipe. execv does not search
// PATH, so args[0] has to be a path; if it can't be run, the child exits with 127.
Child spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        // execv wants a null-terminated array of pointers. They point into args, which the forked
        // child has its own copy of.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now. If it kept it open, readRest() would never see
    // the end of the output and would hang.
    return {pid, fds[0]};
}

// Reads until the pipe reports its end, which comes when the last write end closes, or until a
// read fails.
std::string readRest(int fd) {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    return out;
}

struct Finished {
    int status = -1;
    std::string out;
};

// Drains the output before waiting. A child that fills the pipe blocks until someone reads, so
// calling waitpid first could leave both processes waiting for each other.
Finished finish(Child c) {
    Finished f;
    f.out = readRest(c.out);
    ::close(c.out);
    ::waitpid(c.pid, &f.status, 0);
    return f;
}

std::vector<std::string> game(const std::string& store, int level) {
    return {LONGSHOT_BINARY, "--headless", "--autoplay", "--level", std::to_string(level), "--store", store};
}

// A field of the run's "result:" line ("" when missing).
std::string resultField(const std::string& out, const std::string& name) {
    // In "result: outcome=won saved=no", asking for "saved" finds " saved=" at 19, moves 7 on to
    // 26 and returns the text up to the next space, "no". The space added at the end of the line
    // gives the last field a terminator too.
    auto line = out.find("result: ");
    if (line == std::string::npos) return "";
    auto end = out.find('\n', line);
    std::string l = out.substr(line, end - line) + " ";
    // The leading space keeps a name from matching the tail of a longer one.
    auto at = l.find(" " + name + "=");
    if (at == std::string::npos) return "";
    at += name.size() + 2;
    return l.substr(at, l.find(' ', at) - at);
}

// The search moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

class StoreProcessTest : public ::testing::Test {
  public:
    void SetUp() override {
        eng::Log::setEcho(false);
        eng::Log::clear();
        // The process id and the test's name keep tests running side by side out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("longshot-e2e-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "progress.db").string();
    }
    // The order matters: the store lets go of the file, the file becomes writable again and the
    // small disk is unmounted before the folder is deleted.
    void TearDown() override {
        PreferenceStore::close();
        storetest::setReadOnly(file, false);
        if (mounted) storetest::unmount(dir);
        fs::remove_all(dir);
    }
    // Closes the store again, so the test process doesn't hold it open while a child works on it.
    void seed(int coins) {
        PreferenceStore::open(file);
        PreferenceStore::setInt("Coins", coins);
        PreferenceStore::close();
    }
    // Gives -1 for a key that isn't stored, which no expected value here equals.
    int stored(const char* key) {
        PreferenceStore::open(file);
        int v = PreferenceStore::getInt(key, -1);
        PreferenceStore::close();
        return v;
    }
    int setAsideFiles() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) ++n;
        return n;
    }
    fs::path dir;
    std::string file;
    bool mounted = false;
};

TEST_F(StoreProcessTest, ACopyOnAStoreItCantWriteLoadsPlaysSaysSoAndKeepsTheFile) {
    struct Case {
        const char* name;
        // Returns false when the machine can't produce the situation, and the case is then skipped
        // instead of failed.
        std::function<bool(StoreProcessTest&)> arrange;
        const char* coinsBefore;
        const char* coinsAfter; // what the file holds; with no file to read, the run's own
        const char* sentence;
    };
    // Level 1 pays 500. With a read-only file the balance reads 1500 before and after the win;
    // with a folder in the way there is nothing to read, so the run counts from 0 to 500. The
    // first case seeds before it sets the file read-only, since seeding has to write.
    const Case cases[] = {
        {"read-only file",
         [](StoreProcessTest& t) { return t.seed(1500), storetest::setReadOnly(t.file, true); }, "1500",
         "1500", "Progress can't be saved: the progress file is read-only"},
        {"a folder at the store's path", [](StoreProcessTest& t) { return fs::create_directories(t.file); },
         "0", "500", "Progress can't be saved: a folder is in the way of the progress file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the case a fresh folder. TearDown also lifts the read-only state that the case
        // before may have set.
        TearDown();
        SetUp();
        if (!c.arrange(*this)) {
            std::printf("skipped '%s': this machine can't make it\n", c.name);
            continue;
        }
        // Empty for the folder case, and that decides which check closes the loop: same bytes, or
        // still a folder.
        const std::string before = fs::is_regular_file(file) ? fileBytes(file) : "";
        Finished run = finish(spawn(game(file, 1)));
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.out;
        EXPECT_EQ(resultField(run.out, "outcome"), "won") << run.out;
        EXPECT_EQ(resultField(run.out, "coins_before"), c.coinsBefore);
        EXPECT_EQ(resultField(run.out, "coins_after"), c.coinsAfter);
        EXPECT_EQ(resultField(run.out, "saved"), "no");
        // Once in the whole output, however many writes the run tried.
        EXPECT_EQ(occurrences(run.out, c.sentence), 1) << run.out;
        EXPECT_EQ(setAsideFiles(), 0);
        if (!before.empty())
            EXPECT_EQ(fileBytes(file), before);
        else
            EXPECT_TRUE(fs::is_directory(file));
    }
}

TEST_F(StoreProcessTest, AFullDiskMidLevelSaysSoAndTheNextRunHasEveryValue) {
    // The result is kept in mounted so that TearDown knows whether there is a disk to unmount.
    if (!(mounted = storetest::mountTinyDisk(dir, 384))) GTEST_SKIP() << "no tmpfs can be mounted here";
    seed(1500);
    Child c = spawn(game(file, 12)); // the longest level: it writes the score at every hit
    // Gives the child time to open the store and start playing while there is still room, so that
    // the disk fills up during the level.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    storetest::fillDisk(dir / "filler");
    Finished full = finish(c);
    ASSERT_TRUE(WIFEXITED(full.status) && WEXITSTATUS(full.status) == 0) << full.out;
    EXPECT_EQ(occurrences(full.out, "Progress can't be saved: the disk is full"), 1) << full.out;
    EXPECT_EQ(resultField(full.out, "saved"), "no");
    EXPECT_EQ(resultField(full.out, "coins_after"), "1500");

    fs::remove(dir / "filler");
    // With the filler gone the same store takes writes again: 1500 left from before plus 500 for
    // level 1 makes 2000.
    Finished next = finish(spawn(game(file, 1)));
    EXPECT_EQ(resultField(next.out, "coins_before"), "1500") << next.out;
    EXPECT_EQ(resultField(next.out, "coins_after"), "2000");
    EXPECT_EQ(resultField(next.out, "saved"), "yes");
    EXPECT_EQ(setAsideFiles(), 0);
}

TEST_F(StoreProcessTest, CopiesOfTheGameWinningAtOnceKeepEveryReward) {
    seed(1000);
    std::vector<Child> copies;
    // All three are started before the first is waited for, so their runs overlap. 1000 + 3 * 500
    // = 2500; a copy that wrote back a balance it had read earlier would lose another's reward.
    for (int i = 0; i < 3; ++i)
        copies.push_back(spawn(game(file, 1)));
    for (Child& c : copies) {
        Finished f = finish(c);
        EXPECT_EQ(resultField(f.out, "outcome"), "won") << f.out;
        EXPECT_EQ(resultField(f.out, "saved"), "yes") << f.out;
    }
    EXPECT_EQ(stored("Coins"), 2500);
    EXPECT_EQ(stored("DeerLevelCompleted"), 2);
}

TEST_F(StoreProcessTest, TwoWritersAddingAtOnceLoseNothing) {
    const int each = 150;
    // With no amount given the writer adds 1 at a time. Nothing is seeded, so two writers of 150
    // must end at 300.
    Child a = spawn({LONGSHOT_STORE_WRITER, file, std::to_string(each)});
    Child b = spawn({LONGSHOT_STORE_WRITER, file, std::to_string(each)});
    Finished fa = finish(a), fb = finish(b);
    EXPECT_EQ(occurrences(fa.out, "done"), 1) << fa.out;
    EXPECT_EQ(occurrences(fb.out, "done"), 1) << fb.out;
    EXPECT_EQ(stored("Coins"), 2 * each);
}

// Each round kills a writer a little further into its run; LONGSHOT_CRASH_ROUNDS asks for more.
TEST_F(StoreProcessTest, AWriterKilledWhileItWritesLeavesASoundStoreWithEveryAcknowledgedWrite) {
    const char* env = std::getenv("LONGSHOT_CRASH_ROUNDS");
    // Text that isn't a number reads as 0 and is raised to one round.
    const int rounds = env ? std::max(1, std::atoi(env)) : 4;
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        // Stays within 1 to 90. The four default rounds wait for 1, 38, 75 and 22
        // acknowledgements.
        const int acksBeforeKill = 1 + (round * 37) % 90;
        // A million writes of 3 coins are far more than it gets through before the kill, so the
        // writer is still busy when the signal comes.
        Child c = spawn({LONGSHOT_STORE_WRITER, file, "1000000", "3"});
        std::string seen;
        int acks = 0;
        char buf[256];
        while (acks < acksBeforeKill) {
            ssize_t n = ::read(c.out, buf, sizeof buf);
            if (n <= 0) break;
            seen.append(buf, size_t(n));
            // Recounts all the text so far and not just the new piece, because an "ack " can be
            // split between two reads.
            acks = occurrences(seen, "ack ");
        }
        ::kill(c.pid, SIGKILL);
        // Acknowledgements still sitting in the pipe at the kill are read here; they count as
        // promises too.
        Finished f = finish(c);
        seen += f.out;
        killed += WIFSIGNALED(f.status) ? 1 : 0;
        // The last balance it acknowledged; one more write may have committed before it could say so.
        auto last = seen.rfind("ack ");
        ASSERT_NE(last, std::string::npos) << seen;
        // Skips the 4 characters of "ack " to reach the balance. The store is kept from round to
        // round, so this is the running total, not this round's share.
        const int acked = std::atoi(seen.c_str() + last + 4);

        eng::Log::clear();
        PreferenceStore::open(file);
        EXPECT_EQ(PreferenceStore::path(), file) << "round " << round;
        EXPECT_FALSE(eng::Log::contains("could not be used")) << "round " << round;
        const int coins = PreferenceStore::getInt("Coins", -1);
        EXPECT_GE(coins, acked) << "round " << round;
        // If the last line was "ack 114", the store may hold 114, or 117 when one more write was
        // committed but not yet reported.
        EXPECT_LE(coins, acked + 3) << "round " << round;
        PreferenceStore::close();
        ASSERT_EQ(setAsideFiles(), 0);
    }
    // A writer that exited by itself would have tested nothing, so each round has to end by the
    // signal.
    EXPECT_EQ(killed, rounds);
    std::printf("crash rounds: %d writers killed mid-write, every acknowledged write kept\n", killed);
}

} // namespace
