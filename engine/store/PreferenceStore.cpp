#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <variant>

namespace eng {
namespace {

using Value = std::variant<int, std::string>;

struct StoreState {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string path = ":memory:";
    std::map<std::string, Value, std::less<>> values;
    int failedWrites = 0;
};

StoreState& st() {
    static StoreState s;
    return s;
}

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                                "key TEXT PRIMARY KEY NOT NULL, "
                                "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
                                "ivalue INTEGER, svalue TEXT) WITHOUT ROWID";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void closeDb() {
    auto& s = st();
    if (s.upsert) sqlite3_finalize(s.upsert);
    if (s.db) sqlite3_close(s.db);
    s.upsert = nullptr;
    s.db = nullptr;
}

// Opens, checks and loads one file. Returns an error text, empty on success.
std::string tryOpen(const std::string& path, bool memory) {
    auto& s = st();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(memory ? ":memory:" : path.c_str(), &s.db, flags, nullptr) != SQLITE_OK)
        return s.db ? sqlite3_errmsg(s.db) : "out of memory";
    sqlite3_busy_timeout(s.db, 2000);
    // WAL with full sync: a write is durable when the call returns.
    if (!memory && !exec(s.db, "PRAGMA journal_mode=WAL")) return sqlite3_errmsg(s.db);
    if (!exec(s.db, "PRAGMA synchronous=FULL")) return sqlite3_errmsg(s.db);
    {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(s.db, "PRAGMA quick_check", -1, &q, nullptr) != SQLITE_OK) return sqlite3_errmsg(s.db);
        std::string verdict;
        if (sqlite3_step(q) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        if (verdict != "ok") return "integrity check failed: " + verdict;
    }
    if (!exec(s.db, kSchema)) return sqlite3_errmsg(s.db);
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, kind, ivalue, svalue FROM prefs", -1, &q, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(s.db);
    s.values.clear();
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), size_t(sqlite3_column_bytes(q, 0)));
        if (sqlite3_column_int(q, 1) == 0) {
            s.values[key] = int(sqlite3_column_int(q, 2));
        } else {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 3));
            s.values[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(q, 3)));
        }
    }
    sqlite3_finalize(q);
    if (rc != SQLITE_DONE) return sqlite3_errmsg(s.db);
    const char* up = "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
                     "svalue = excluded.svalue";
    if (sqlite3_prepare_v2(s.db, up, -1, &s.upsert, nullptr) != SQLITE_OK) return sqlite3_errmsg(s.db);
    return {};
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged store and its WAL files aside so nothing is deleted.
void setAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string stamp = timestamp();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path p = path + suffix;
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        fs::path to = path + ".damaged-" + stamp + suffix;
        for (int n = 1; fs::exists(to, ec); ++n) to = path + ".damaged-" + stamp + "-" + std::to_string(n) + suffix;
        fs::rename(p, to, ec);
        if (ec) Log::errorf("Could not move the damaged store {} aside: {}", p.string(), ec.message());
        else if (suffix[0] == 0) Log::warningf("The damaged store was kept as {}", to.string());
    }
}

bool writeRow(std::string_view key, const Value& v) {
    auto& s = st();
    if (!s.db || !s.upsert) return true; // memory only
    sqlite3_stmt* q = s.upsert;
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
    if (rc != SQLITE_DONE) {
        ++s.failedWrites;
        Log::errorf("Store write of '{}' failed: {} (the value is kept for this run)", key, sqlite3_errmsg(s.db));
        return false;
    }
    return true;
}

template <class T> void write(std::string_view key, T value, const char* typeName, const char* otherName) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it != s.values.end() && !std::holds_alternative<T>(it->second)) {
        Log::errorf("Store key '{}' holds {}; a write of {} was refused", key, otherName, typeName);
        return;
    }
    Value v = std::move(value);
    writeRow(key, v);
    if (it != s.values.end())
        it->second = std::move(v);
    else
        s.values.emplace(std::string(key), std::move(v));
}

} // namespace

std::string PreferenceStore::defaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "longshot" / "progress.db").string();
}

void PreferenceStore::open(const std::string& requested) {
    close();
    auto& s = st();
    s.failedWrites = 0;
    bool memory = requested == ":memory:";
    std::string path = memory ? ":memory:" : (requested.empty() ? defaultPath() : requested);
    if (!memory) {
        std::error_code ec;
        auto dir = std::filesystem::path(path).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    std::string err = tryOpen(path, memory);
    if (!err.empty() && !memory) {
        Log::errorf("The progress store {} could not be used ({}); starting a fresh one", path, err);
        closeDb();
        setAside(path);
        err = tryOpen(path, memory);
    }
    if (!err.empty()) {
        Log::errorf("The progress store {} is unavailable ({}); progress is kept for this run only", path, err);
        closeDb();
        s.values.clear();
        path = ":memory:";
    }
    s.path = path;
}

void PreferenceStore::close() {
    closeDb();
    st().values.clear();
    st().path = ":memory:";
}

const std::string& PreferenceStore::path() { return st().path; }

int PreferenceStore::getInt(std::string_view key, int def) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto i = std::get_if<int>(&it->second)) return *i;
    return def;
}

void PreferenceStore::setInt(std::string_view key, int value) { write<int>(key, value, "an integer", "a text"); }

std::string PreferenceStore::getString(std::string_view key, std::string_view def) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::string(def);
    if (auto t = std::get_if<std::string>(&it->second)) return *t;
    return std::string(def);
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    write<std::string>(key, std::string(value), "a text", "an integer");
}

bool PreferenceStore::hasKey(std::string_view key) { return st().values.count(key) > 0; }

int PreferenceStore::failedWrites() { return st().failedWrites; }

} // namespace eng
