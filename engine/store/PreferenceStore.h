#pragma once
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The persistent key-value store holding all of the player's progress. Keys are case-sensitive and each
/// keeps one type (integer or text) for life; declared keys have their type (and range) fixed up front.
/// Reads come from memory; a write is committed to disk before it returns, or it is kept, retried (at the
/// next write, at each scene change and at exit) and the player is told that progress can't be saved.
/// Process-wide; without open() it keeps values in memory only.
class PreferenceStore {
  public:
    /// Reads and writes inside one transaction on the values the file holds now (see update()).
    class Edit {
      public:
        /// `live`: inside the store's open transaction on the file; otherwise on this run's values.
        explicit Edit(bool live) : live_(live) {}
        int getInt(std::string_view key, int defaultValue = 0);
        void setInt(std::string_view key, int value);
        std::string getString(std::string_view key, std::string_view defaultValue = {});
        void setString(std::string_view key, std::string_view value);
        bool hasKey(std::string_view key);

      private:
        bool live_;
    };
    using Change = std::function<int(Edit&)>;

    /// Opens the store file (empty path: the user's data folder; ":memory:": nothing persists). Only a file
    /// SQLite finds damaged is set aside and replaced; one that is read-only, locked or full is read if it
    /// can be, and the reason progress can't be saved is logged and posted as a notice once.
    static void open(const std::string& path = {});
    /// Retries what is not yet saved (waiting a little for locks), then closes.
    static void close();
    /// The file in use, or ":memory:".
    static const std::string& path();
    /// The default location: $XDG_DATA_HOME/longshot/progress.db (or ~/.local/share/longshot/progress.db).
    static std::string defaultPath();

    /// Fixes a key's type, and for integers the range a stored value is clamped to. A stored row of the other
    /// type is logged once and reads as absent until the key is next written.
    static void declareInt(std::string_view key, int minValue = INT_MIN, int maxValue = INT_MAX);
    static void declareText(std::string_view key);

    static int getInt(std::string_view key, int defaultValue = 0);
    static void setInt(std::string_view key, int value);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);

    /// A read-modify-write as one transaction on the file's current values, so two copies of the game never
    /// lose each other's updates. Returns what `change` returns. When the file can't take it now the change
    /// runs on this run's values and is kept; a retry runs it again on the values the file then holds, so
    /// `change` must work only through its Edit and capture by value.
    static int update(Change change);

    /// Retries the writes not yet saved; true when nothing is left unsaved. `waitMilliseconds` bounds the
    /// wait for another program's lock (0: the short in-frame wait).
    static bool flush(int waitMilliseconds = 0);
    /// True when every write of this run is in the file.
    static bool saved();
    /// The value of an integer key as the file holds it now (`defaultValue` when absent); empty when there is
    /// no file to read.
    static std::optional<int> storedInt(std::string_view key, int defaultValue = 0);
    /// How many write attempts failed since open (each failed write is kept and retried).
    static int failedWrites();
};

} // namespace eng
