#pragma once
#include "engine/input/Replay.h"

#include <string>

namespace eng {

/// Turns a replay into the bytes of a replay file and writes files whole (a failed write leaves no file).
class ReplayWriter {
  public:
    static std::string encode(const Replay& replay);
    /// Writes to a temporary name beside `path` and renames it into place. False with `error` set on failure.
    [[nodiscard]] static bool writeFile(const Replay& replay, const std::string& path, std::string& error);
    /// Whether a file can be written at `path` (tried with its temporary name, which is removed again).
    [[nodiscard]] static bool canWrite(const std::string& path, std::string& error);
};

} // namespace eng
