/*
 * Keeps one process-wide list of log lines, made on first use, that writing, searching, clearing
 * and the settings all share. A write trims the list if it is full, stores the line, then echoes
 * it to stderr while echo is on.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>

namespace eng {
namespace {
struct LogState {
    std::vector<LogLine> lines;
    bool echo = true;
    size_t capacity = 200000;
};
LogState& state() {
    static LogState s;
    return s;
}
} // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    // Dropping half in one go spares shifting the whole list on each write once full: at 200000
    // lines the oldest 100000 go.
    if (s.lines.size() >= s.capacity) s.lines.erase(s.lines.begin(), s.lines.begin() + s.capacity / 2);
    s.lines.push_back({level, std::string(text)});
    if (s.echo) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, int(text.size()), text.data());
    }
}

const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
bool Log::contains(std::string_view text) { return count(text) > 0; }
int Log::count(std::string_view text) {
    int n = 0;
    for (auto& l : state().lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}
void Log::setEcho(bool on) { state().echo = on; }
// The floor of 2 keeps half the capacity above zero, so trimming removes something.
void Log::setCapacity(size_t lines) { state().capacity = lines < 2 ? 2 : lines; }

} // namespace eng
