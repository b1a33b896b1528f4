#pragma once
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The debug log: every line the game writes is kept here so tests can read it, and echoed to stderr
// unless echo is switched off.
class Log {
  public:
    static void write(LogLevel level, std::string_view text);
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... A> static void infof(fmt::format_string<A...> f, A&&... a) {
        info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void warningf(fmt::format_string<A...> f, A&&... a) {
        warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void errorf(fmt::format_string<A...> f, A&&... a) {
        error(fmt::format(f, std::forward<A>(a)...));
    }

    /// All lines written since the last clear.
    static const std::vector<LogLine>& lines();
    static void clear();
    /// True if any line contains the text.
    static bool contains(std::string_view text);
    /// Number of lines containing the text.
    static int count(std::string_view text);
    static void setEcho(bool on);
    /// Lines above this count are dropped from memory (oldest first); echo is unaffected.
    static void setCapacity(size_t lines);
};

} // namespace eng
