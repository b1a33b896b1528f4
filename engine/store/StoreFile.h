#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// Why the store file can't take writes (or can't be read). Only `Damaged` ever justifies setting it aside.
enum class StoreProblem {
    None,
    Damaged,
    ReadOnlyFile,
    ReadOnlyFolder,
    Full,
    Locked,
    Folder,
    CantOpen,
    DiskError,
    Other
};

/// The plain words shown to the player after "Progress can't be saved: ".
const char* describeStoreProblem(StoreProblem p);

using StoreValue = std::variant<int, std::string>;

/// One row as the file holds it, before the key catalogue has judged it.
struct StoreRow {
    enum class Kind { Int, Text, Unreadable };
    std::string key;
    Kind kind = Kind::Unreadable;
    long long integer = 0; // the full 64 bits SQLite may hold
    std::string text;
};

/// One SQLite connection to the progress file: opening with the checks that tell damage from a file that is
/// merely read-only, locked or full, and the few statements the store runs. Every call reports a problem
/// instead of throwing; `detail()` has SQLite's own words for the log.
class StoreFile {
  public:
    StoreFile() = default;
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Opens (creating when missing) for reading and writing, in WAL mode with full sync, checks it and
    /// makes the table. Anything short of all that closes it again and says why.
    [[nodiscard]] StoreProblem openWritable(const std::string& path);
    /// Opens an existing file only to read it (after openWritable failed for a reason other than damage).
    [[nodiscard]] StoreProblem openReadOnly(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool writable() const { return writable_; }
    const std::string& detail() const { return detail_; }

    /// How long a statement waits for another connection's lock before it reports `Locked`: well inside a
    /// frame, so a lock held longer costs a retry later rather than a frozen game.
    static constexpr int kBusyMilliseconds = 4;
    void setBusyTimeout(int milliseconds);

    [[nodiscard]] StoreProblem readAll(std::vector<StoreRow>& out);
    /// The row of one key; `found` false when it has none.
    [[nodiscard]] StoreProblem readRow(std::string_view key, StoreRow& out, bool& found);
    [[nodiscard]] StoreProblem write(std::string_view key, const StoreValue& value);
    [[nodiscard]] StoreProblem begin();
    [[nodiscard]] StoreProblem commit();
    void rollback();

  private:
    StoreProblem fail(int rc);
    StoreProblem exec(const char* sql);
    StoreProblem check();
    StoreProblem prepare();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    bool writable_ = false;
    std::string path_;
    std::string detail_;
};

} // namespace eng
