/*
 * Runs the SQLite connection behind the progress store and turns its errors into a small set of
 * problems with plain words. Opening for writing goes through journal mode, integrity check, table
 * and prepared statements in that order, and a failure at one of these steps closes the connection
 * again. Opening for reading picks between a locking reader and an immutable one. Reads and writes
 * share the two prepared statements, so they need a successful open first. Failures pass through
 * fail(), which must run while the connection still holds the error.
 */
#include "engine/store/StoreFile.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

namespace eng {
namespace {

// Kind 0 is an integer in ivalue and kind 1 is text in svalue, as write() stores them. An existing
// table is left as it is, so readValue() checks the types itself instead of relying on the CHECK.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                                "key TEXT PRIMARY KEY NOT NULL, "
                                "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
                                "ivalue INTEGER, svalue TEXT) WITHOUT ROWID";

// Replaces the three value columns together, so a key going from integer to text leaves no old
// ivalue behind.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
    "svalue = excluded.svalue";

constexpr const char* kSelect = "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1";

// A file name as a URI path: everything but the unreserved characters and '/' percent-encoded.
std::string uriPath(const std::string& path) {
    std::string out;
    // Unencoded, a '?', '#' or '%' in a file name would be read as URI syntax: "/a b?.db" becomes
    // "/a%20b%3F.db". The unsigned char keeps bytes above 127 valid for isalnum.
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += char(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string columnText(sqlite3_stmt* q, int col) {
    // Copies the text because SQLite's pointer dies at the next step, reset or finalize. Taking
    // the length from SQLite keeps embedded zero bytes, and a NULL column gives an empty string.
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, col));
    return t ? std::string(t, size_t(sqlite3_column_bytes(q, col))) : std::string();
}

// The row's value columns starting at `col` (kind, ivalue, svalue), judged only by what SQLite holds.
void readValue(sqlite3_stmt* q, int col, StoreRow& row) {
    // Stays Unreadable unless kind and column type agree, so kind 0 beside a text ivalue is not
    // taken as a number. The types are tested first because SQLite's column getters convert
    // silently. Only the field matching the kind is set.
    row.kind = StoreRow::Kind::Unreadable;
    if (sqlite3_column_type(q, col) != SQLITE_INTEGER) return;
    const sqlite3_int64 kind = sqlite3_column_int64(q, col);
    if (kind == 0 && sqlite3_column_type(q, col + 1) == SQLITE_INTEGER) {
        row.kind = StoreRow::Kind::Int;
        row.integer = sqlite3_column_int64(q, col + 1);
    } else if (kind == 1 && sqlite3_column_type(q, col + 2) == SQLITE_TEXT) {
        row.kind = StoreRow::Kind::Text;
        row.text = columnText(q, col + 2);
    }
}

// SQLite's own error number can be from a later fallback; the folder's permissions say what stopped it.
bool folderWritable(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent path, which means the current folder.
    if (dir.empty()) dir = ".";
    return ::access(dir.c_str(), W_OK) == 0;
}

} // namespace

const char* describeStoreProblem(StoreProblem p) {
    switch (p) {
    case StoreProblem::None:
        return "nothing is wrong";
    case StoreProblem::Damaged:
        return "the progress file is damaged";
    case StoreProblem::ReadOnlyFile:
        return "the progress file is read-only";
    case StoreProblem::ReadOnlyFolder:
        return "the progress folder is read-only";
    case StoreProblem::Full:
        return "the disk is full";
    case StoreProblem::Locked:
        return "another program is using the progress file";
    case StoreProblem::Folder:
        return "a folder is in the way of the progress file";
    case StoreProblem::CantOpen:
        return "the progress file can't be opened";
    case StoreProblem::DiskError:
        return "the disk reported an error";
    case StoreProblem::Other:
        return "the progress file can't be written";
    }
    // Reached only by a value outside the enum. Leaving out a default lets compilers warn when a
    // new problem has no words.
    return "the progress file can't be written";
}

StoreFile::~StoreFile() { close(); }

// Statements go first, since sqlite3_close refuses to close a connection that still has some.
// Nulling the pointers makes a second call do nothing. The detail text is kept, so the reason for
// a failed open can still be logged.
void StoreFile::close() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (select_) sqlite3_finalize(select_);
    if (db_) sqlite3_close(db_);
    upsert_ = select_ = nullptr;
    db_ = nullptr;
    writable_ = false;
}

void StoreFile::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

// Sets the detail text and sorts the error. Call it before close(), which would lose the
// connection's message and system error.
StoreProblem StoreFile::fail(int rc) {
    const int err = db_ ? sqlite3_system_errno(db_) : 0;
    detail_ = fmt::format("{} (SQLite code {}{})", db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc), rc,
                          err ? fmt::format(", system error {}", err) : std::string());
    // The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return StoreProblem::Damaged;
    case SQLITE_FULL:
        return StoreProblem::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreProblem::Locked;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return StoreProblem::ReadOnlyFile;
    case SQLITE_READONLY:
        // When the connection itself is not read-only, the file opened for writing and the
        // obstacle is taken to be the folder around it.
        return db_ && sqlite3_db_readonly(db_, "main") == 1 ? StoreProblem::ReadOnlyFile
                                                            : StoreProblem::ReadOnlyFolder;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        // A full disk is ruled out before permissions, and the folder is probed when the system
        // error settles nothing. Only what is left counts as a disk or open error.
        if (err == ENOSPC) return StoreProblem::Full;
        if (err == EACCES || err == EPERM || err == EROFS || !folderWritable(path_))
            return StoreProblem::ReadOnlyFolder;
        return (rc & 0xff) == SQLITE_IOERR ? StoreProblem::DiskError : StoreProblem::CantOpen;
    default:
        return StoreProblem::Other;
    }
}

StoreProblem StoreFile::exec(const char* sql) {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? StoreProblem::None : fail(sqlite3_extended_errcode(db_));
}

// A sound file gives the single row "ok", so the first row is enough. A step that fails goes to
// fail() instead, which keeps a locked file from being reported as damaged.
StoreProblem StoreFile::check() {
    sqlite3_stmt* q = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &q, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db_));
    rc = sqlite3_step(q);
    std::string verdict = rc == SQLITE_ROW ? columnText(q, 0) : std::string();
    sqlite3_finalize(q);
    if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db_));
    if (verdict != "ok") {
        detail_ = "integrity check failed: " + verdict;
        return StoreProblem::Damaged;
    }
    return StoreProblem::None;
}

// Needs the prefs table to exist and writable_ to be set already. A read-only open leaves upsert_
// null, which write() answers with ReadOnlyFile.
StoreProblem StoreFile::prepare() {
    if (sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db_));
    if (writable_ && sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db_));
    return StoreProblem::None;
}

StoreProblem StoreFile::openWritable(const std::string& path) {
    close();
    path_ = path;
    detail_.clear();
    if (std::error_code ec; std::filesystem::is_directory(path, ec)) {
        detail_ = "the path is a folder";
        return StoreProblem::Folder;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Its argument is worked out before the body runs, so give(fail(rc)) reads the error first and
    // closes afterwards. A failed open can still leave a handle in db_, and this releases it.
    auto give = [&](StoreProblem p) {
        close();
        return p;
    };
    if (rc != SQLITE_OK) return give(fail(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    // SQLite may report success after falling back to a read-only open, so a good return code does
    // not prove the file can be written.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        detail_ = "the file only opens for reading";
        return give(StoreProblem::ReadOnlyFile);
    }
    // WAL with full sync: a write is durable when the call returns.
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &q, nullptr) != SQLITE_OK)
        return give(fail(sqlite3_extended_errcode(db_)));
    rc = sqlite3_step(q);
    std::string mode = rc == SQLITE_ROW ? columnText(q, 0) : std::string();
    sqlite3_finalize(q);
    if (rc != SQLITE_ROW) return give(fail(sqlite3_extended_errcode(db_)));
    if (mode != "wal") {
        // SQLite keeps the old journal when it can't make the WAL files next to the store.
        detail_ = "the journal can't be created next to the file (journal mode " + mode + ")";
        return give(StoreProblem::ReadOnlyFolder);
    }
    if (auto p = exec("PRAGMA synchronous=FULL"); p != StoreProblem::None) return give(p);
    // Checked before the schema runs, so no table is created in a file that fails the check.
    if (auto p = check(); p != StoreProblem::None) return give(p);
    if (auto p = exec(kSchema); p != StoreProblem::None) return give(p);
    // Set before prepare(), which builds the upsert only for a writable store. If that fails,
    // close() clears it again.
    writable_ = true;
    if (auto p = prepare(); p != StoreProblem::None) return give(p);
    return StoreProblem::None;
}

StoreProblem StoreFile::openReadOnly(const std::string& path) {
    close();
    path_ = path;
    // With no WAL frames waiting, the main file alone holds every value: read it as immutable, which takes no
    // locks and creates no files (a read-only shared-memory file left behind would stop writes later). Only
    // frames waiting in the WAL need the ordinary reader.
    auto holdsBytes = [](const std::string& p) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(p, ec);
        return !ec && size > 0;
    };
    // A rollback journal means a writer may be changing the main file right now: only the locking reader will
    // do.
    const bool ordinaryFirst = holdsBytes(path + "-wal") || holdsBytes(path + "-journal");
    // Tries the ordinary reader only when a journal file has bytes in it, then the immutable one.
    // The URI flag is what makes SQLite see immutable=1 as an option and not as part of the name.
    for (bool immutable : {false, true}) {
        if (!immutable && !ordinaryFirst) continue;
        std::string name = immutable ? "file:" + uriPath(path) + "?immutable=1" : path;
        int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
        StoreProblem p = rc == SQLITE_OK ? StoreProblem::None : fail(rc);
        if (p == StoreProblem::None) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyMilliseconds);
            p = check();
        }
        if (p == StoreProblem::None) p = prepare();
        if (p == StoreProblem::None) return p;
        close();
        // Damage and locks end the search: an immutable read ignores locks and could see a file
        // halfway through another program's write. Other failures of the ordinary reader move on
        // to the immutable pass.
        if (p == StoreProblem::Damaged || p == StoreProblem::Locked || immutable) return p;
    }
    // The immutable pass returns either way, so the loop does not run out.
    return StoreProblem::Other;
}

// Replaces what `out` held. If a step fails midway, the rows read before it stay in `out` beside
// the reported problem.
StoreProblem StoreFile::readAll(std::vector<StoreRow>& out) {
    out.clear();
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &q, nullptr) !=
        SQLITE_OK) {
        // A store that has never been written from a read-only view has no table yet: it holds nothing.
        if (!writable_ && std::string_view(sqlite3_errmsg(db_)).starts_with("no such table"))
            return StoreProblem::None;
        return fail(sqlite3_extended_errcode(db_));
    }
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        StoreRow row;
        row.key = columnText(q, 0);
        readValue(q, 1, row);
        out.push_back(std::move(row));
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE ? StoreProblem::None : fail(sqlite3_extended_errcode(db_));
}

StoreProblem StoreFile::readRow(std::string_view key, StoreRow& out, bool& found) {
    found = false;
    if (!select_) return StoreProblem::None; // no table: nothing stored
    sqlite3_reset(select_);
    // The view has no terminating zero, so its length is passed. SQLite copies the bytes because
    // the binding outlives this call.
    sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        found = true;
        out.key = std::string(key);
        readValue(select_, 0, out);
        // The key is unique, so a second step must report SQLITE_DONE; another result is an error.
        // The reset below ends the read, which would otherwise hold the connection on an old
        // snapshot.
        rc = sqlite3_step(select_);
    }
    sqlite3_reset(select_);
    return rc == SQLITE_DONE ? StoreProblem::None : fail(sqlite3_extended_errcode(db_));
}

// Outside begin() the row is committed when the step returns; inside, it waits for commit(). The
// column that does not match the value's type is bound to NULL.
StoreProblem StoreFile::write(std::string_view key, const StoreValue& v) {
    if (!upsert_) return StoreProblem::ReadOnlyFile;
    sqlite3_stmt* q = upsert_;
    sqlite3_reset(q);
    sqlite3_clear_bindings(q);
    sqlite3_bind_text(q, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (auto i = std::get_if<int>(&v)) {
        sqlite3_bind_int(q, 2, 0);
        sqlite3_bind_int(q, 3, *i);
        sqlite3_bind_null(q, 4);
    } else {
        const std::string& t = std::get<std::string>(v);
        sqlite3_bind_int(q, 2, 1);
        sqlite3_bind_null(q, 3);
        sqlite3_bind_text(q, 4, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(q);
    sqlite3_reset(q);
    return rc == SQLITE_DONE ? StoreProblem::None : fail(sqlite3_extended_errcode(db_));
}

// IMMEDIATE takes the write lock up front, so values read inside the transaction can't be changed
// by another program before the commit. A held lock shows up here, before anything was read.
StoreProblem StoreFile::begin() { return exec("BEGIN IMMEDIATE"); }

StoreProblem StoreFile::commit() {
    StoreProblem p = exec("COMMIT");
    // A COMMIT refused by a lock leaves the transaction open, and the next begin() would then
    // fail. The problem is captured before the rollback.
    if (p != StoreProblem::None) rollback();
    return p;
}

void StoreFile::rollback() {
    // SQLite ends the transaction itself on some errors, such as a full disk. Autocommit being on
    // means there is nothing left to roll back.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace eng
