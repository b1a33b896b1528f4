#pragma once
#include "engine/input/Replay.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Reads replay files without trusting them: every length, count, number and frame is checked against the
/// bytes there are and the values the game can mean. A refusal says why in one line.
class ReplayReader {
  public:
    /// The replay in `bytes`, or nothing with `error` set. A replay recorded by another game version than
    /// `version` is refused (an empty `version` accepts any).
    static std::optional<Replay> decode(std::string_view bytes, std::string_view version, std::string& error);
    static std::optional<Replay> readFile(const std::string& path, std::string_view version,
                                          std::string& error);
};

} // namespace eng
