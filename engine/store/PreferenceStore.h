#pragma once
#include <string>
#include <string_view>

namespace eng {

/// The persistent key-value store holding all of the player's progress. Keys are case-sensitive and each
/// keeps one type (integer or text) for life. Reads come from memory; every write is committed to disk
/// before it returns. Process-wide; without open() it keeps values in memory only.
class PreferenceStore {
public:
    /// Opens the store file (empty path: the user's data folder; ":memory:": nothing persists).
    /// A file that can't be opened or fails its integrity check is reported once, renamed aside and replaced.
    static void open(const std::string& path = {});
    static void close();
    /// The file in use, or ":memory:".
    static const std::string& path();
    /// The default location: $XDG_DATA_HOME/longshot/progress.db (or ~/.local/share/longshot/progress.db).
    static std::string defaultPath();

    static int getInt(std::string_view key, int defaultValue = 0);
    static void setInt(std::string_view key, int value);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);

    /// How many writes failed to reach the disk since open (the values stay readable in memory).
    static int failedWrites();
};

} // namespace eng
