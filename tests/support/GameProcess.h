#pragma once
// Runs the real `longshot` executable for end-to-end tests and reads its `result:` line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace game_process {

struct Exit {
    int code = -1;
    std::string out; // stdout and stderr together
};

// Runs the game headless with `args` (the caller's own paths and words, never outside input).
inline Exit longshot(const std::string& args) {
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

// A field of the result line ("state_hash", "seed"), or empty.
inline std::string field(const std::string& out, const std::string& name) {
    std::smatch m;
    if (std::regex_search(out, m, std::regex("result: .*\\b" + name + "=([^ \\n]+)"))) return m[1];
    return {};
}

// The result line without the fields that `dropped` matches (a regex of field names, e.g. "real_time").
inline std::string resultLineWithout(const std::string& out, const std::string& dropped) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex("result: [^\\n]*"))) return {};
    return std::regex_replace(m.str(), std::regex(" (" + dropped + ")=[^ ]+"), "");
}

// A fresh folder for a test's files, removed after it.
class ProcessTest : public ::testing::Test {
  protected:
    explicit ProcessTest(const char* prefix) : prefix_(prefix) {}
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;

  private:
    std::string prefix_;
};

} // namespace game_process
