/*
 * Reads are answered from a map in memory, and writes are carried through to a file when there is
 * one. A single write goes straight to the file while nothing is waiting; other changes are
 * functions that work on an Edit inside one transaction. When saving fails, the change is applied
 * to the map alone and stays queued, and a later write, flush or close replays the whole queue,
 * reopening the file for writing if needed. Opening a store closes the previous one first and
 * empties the map, so values set before open don't carry over.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/store/KeyRules.h"
#include "engine/store/StoreFile.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace eng {
namespace {

using Value = StoreValue;
constexpr std::string_view kNoticeSource = "store";
constexpr int kExitWaitMilliseconds = 500; // at exit no frame is waiting, so a lock may be waited out

const KeyRules::Type* declared(std::string_view key) { return KeyRules::find(key); }

struct StoreState {
    // Never null: without a store this is an unopened StoreFile, so callers ask it for its state
    // instead of testing the pointer.
    std::unique_ptr<StoreFile> file = std::make_unique<StoreFile>();
    std::string path = ":memory:"; // what path() reports
    // Differs from path while the file can't be opened: path then still says ":memory:", but
    // writes wait for this file.
    std::string target;            // the file this run's progress belongs to; empty for memory only
    bool retry = false;            // whether opening the file again could let writes through
    std::map<std::string, Value, std::less<>> values;
    // Kept as functions, not values, so that a replay works on what the file holds by then. If a
    // change adds 5 and the file has meanwhile gone from 10 to 20, the replay stores 25.
    std::vector<PreferenceStore::Change> pending; // changes not yet in the file, oldest first
    StoreProblem problem = StoreProblem::None;
    int failedWrites = 0;
    std::set<std::string, std::less<>> reported; // keys whose stored row was already logged
    // The transaction an Edit is working in.
    std::map<std::string, Value, std::less<>> txnWrites;
    // Set by a failed read or write inside an Edit; runLive looks at it after each change and
    // rolls back.
    StoreProblem txnProblem = StoreProblem::None;
};

StoreState& st() {
    static StoreState s;
    return s;
}

void report(std::string_view key, const std::string& line) {
    // The insert succeeds only for a key not yet reported, which limits the log to one line per
    // key until the store is closed.
    if (st().reported.insert(std::string(key)).second) Log::warning(line);
}

// What the game may see of a stored row, by the key's declared type and range; a misfit is logged once.
std::optional<Value> accept(std::string_view key, const StoreRow& row, bool log) {
    std::string why;
    auto v = KeyRules::judge(key, row, why);
    if (log && !why.empty()) report(key, why);
    return v;
}

void setProblem(StoreProblem p, const std::string& detail = {}) {
    auto& s = st();
    // Only a change of state is announced, so repeated failures of the same kind don't post again,
    // and ordinary successful saves stay silent.
    if (p == s.problem) return;
    s.problem = p;
    if (p == StoreProblem::None) {
        Notices::clear(kNoticeSource);
        Log::infof("Progress is being saved again to {}", s.target);
        return;
    }
    const std::string sentence = fmt::format("Progress can't be saved: {}", describeStoreProblem(p));
    Notices::post(kNoticeSource, sentence);
    Log::errorf("{} ({}: {}); this run's progress is kept and saving is retried", sentence, s.target, detail);
}

// Whether a write of this type may go to the key: declared keys by their declaration, the others by the
// type they already hold.
bool typeAllows(std::string_view key, bool integer) {
    const char* mine = integer ? "an integer" : "a text";
    if (const KeyRules::Type* d = declared(key)) {
        if (d->integer == integer) return true;
        Log::errorf("Store key '{}' is {} key; a write of {} was refused", key,
                    d->integer ? "an integer" : "a text", mine);
        return false;
    }
    auto it = st().values.find(key);
    // An undeclared key that holds nothing yet takes either type, and its first value then fixes
    // the type for later writes.
    if (it == st().values.end() || std::holds_alternative<int>(it->second) == integer) return true;
    Log::errorf("Store key '{}' holds {}; a write of {} was refused", key, integer ? "a text" : "an integer",
                mine);
    return false;
}

int clampToDeclared(std::string_view key, int value) {
    const KeyRules::Type* d = declared(key);
    if (!d || (value >= d->minValue && value <= d->maxValue)) return value;
    const int v = std::clamp(value, d->minValue, d->maxValue);
    Log::warningf("Store key '{}' takes {}..{}; {} was stored as {}", key, d->minValue, d->maxValue, value,
                  v);
    return v;
}

StoreProblem loadAll(StoreFile& file, std::map<std::string, Value, std::less<>>& into) {
    std::vector<StoreRow> rows;
    if (StoreProblem p = file.readAll(rows); p != StoreProblem::None) return p;
    // Cleared only after the whole file was read, so a failed read leaves the map as it was. Rows
    // that don't fit their key get no entry and therefore read as absent.
    into.clear();
    for (const StoreRow& row : rows)
        if (auto v = accept(row.key, row, true)) into[row.key] = std::move(*v);
    return StoreProblem::None;
}

StoreProblem openAndLoad(StoreFile& file, const std::string& path, bool writable,
                         std::map<std::string, Value, std::less<>>& into) {
    StoreProblem p = writable ? file.openWritable(path) : file.openReadOnly(path);
    if (p == StoreProblem::None) p = loadAll(file, into);
    // A file whose rows can't be loaded counts as not opened, so isOpen() and writable() can be
    // relied on after a failure.
    if (p != StoreProblem::None) file.close();
    return p;
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a damaged store and its WAL files aside so nothing is deleted. True when the store itself moved.
bool setAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string stamp = timestamp();
    bool moved = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path p = path + suffix;
        std::error_code ec;
        if (!fs::exists(p, ec)) continue;
        fs::path to = path + ".damaged-" + stamp + suffix;
        // A rename can silently replace an existing file, so a number is added until the name is
        // free, which keeps damaged stores set aside within the same second apart.
        for (int n = 1; fs::exists(to, ec); ++n)
            to = path + ".damaged-" + stamp + "-" + std::to_string(n) + suffix;
        fs::rename(p, to, ec);
        if (ec) {
            Log::errorf("Could not move the damaged store {} aside: {}", p.string(), ec.message());
        } else if (suffix[0] == 0) {
            // An empty suffix means the store itself. Only its move counts as success, because a
            // fresh store can't be started while the damaged one is still in place.
            Log::warningf("The damaged store was kept as {}", to.string());
            moved = true;
        }
    }
    return moved;
}

// Whether this run's writes belong to a file (now or once it can be opened again).
bool fileBacked() {
    auto& s = st();
    return !s.target.empty() && (s.file->writable() || s.retry);
}

// Runs the changes as one transaction on the file's values. On success the cache takes what they wrote.
StoreProblem runLive(const std::vector<PreferenceStore::Change>& changes, int* lastResult) {
    auto& s = st();
    // If no transaction can be started, none of the changes has run.
    if (StoreProblem p = s.file->begin(); p != StoreProblem::None) return p;
    s.txnWrites.clear();
    s.txnProblem = StoreProblem::None;
    PreferenceStore::Edit edit(true);
    int result = 0;
    for (const auto& change : changes) {
        // Each change sees the writes of those before it, and the result kept is that of the last
        // one. As update queues its change at the end, that is the result its caller gets.
        result = change(edit);
        if (s.txnProblem != StoreProblem::None) break;
    }
    StoreProblem p = s.txnProblem;
    if (p != StoreProblem::None)
        s.file->rollback();
    else
        p = s.file->commit();
    // The cache is touched only after the commit, so a transaction that was rolled back leaves no
    // trace in it.
    if (p == StoreProblem::None) {
        for (auto& [key, v] : s.txnWrites)
            s.values[key] = v;
        if (lastResult) *lastResult = result;
    }
    s.txnWrites.clear();
    return p;
}

// Tries to put every pending change in the file, reopening it for writing when it was read-only or locked.
bool trySave(int* lastResult = nullptr, int busyMilliseconds = 0) {
    auto& s = st();
    // Nothing to save counts as success, even for a store in memory only; flush therefore checks
    // saved() as well.
    if (s.pending.empty()) return true;
    if (!fileBacked()) return false;
    bool reopened = false;
    if (!s.file->writable()) {
        // A separate StoreFile is tried, so that a store already open for reading stays usable if
        // this attempt fails.
        auto fresh = std::make_unique<StoreFile>();
        // The file's values must not reach the cache yet: they lack the queued changes, and the
        // game would see its progress jump back if the save then failed.
        std::map<std::string, Value, std::less<>> ignored;
        StoreProblem p = openAndLoad(*fresh, s.target, true, ignored);
        if (p != StoreProblem::None) {
            if (p == StoreProblem::Damaged) s.retry = false; // someone else broke it: never write over that
            return false;
        }
        s.file = std::move(fresh);
        s.path = s.target;
        reopened = true;
    }
    // A longer wait for the lock holds for this one transaction; the usual one is restored right
    // after, so writes during play don't stall a frame for as long.
    if (busyMilliseconds > 0) s.file->setBusyTimeout(busyMilliseconds);
    StoreProblem p = runLive(s.pending, lastResult);
    if (busyMilliseconds > 0) s.file->setBusyTimeout(StoreFile::kBusyMilliseconds);
    if (p != StoreProblem::None) {
        setProblem(p, s.file->detail());
        return false;
    }
    s.pending.clear();
    // While the file was closed or read-only, the cache could miss values in it, so it is read
    // again in full after the commit.
    if (reopened)
        loadAll(*s.file, s.values); // the file now holds this run's changes on top of its own values
    setProblem(StoreProblem::None);
    return true;
}

} // namespace

// A live Edit looks at its own writes first and then at the file, inside the transaction, so it
// sees values that another process has saved. An Edit that isn't live works on the cache alone.
int PreferenceStore::Edit::getInt(std::string_view key, int def) {
    auto& s = st();
    if (!live_) return PreferenceStore::getInt(key, def);
    if (auto it = s.txnWrites.find(key); it != s.txnWrites.end())
        return std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : def;
    StoreRow row;
    bool found = false;
    if (StoreProblem p = s.file->readRow(key, row, found); p != StoreProblem::None) {
        // Dooms the transaction: the cached value returned below only lets the change run to its
        // end, and runLive then rolls everything back.
        s.txnProblem = p;
        return PreferenceStore::getInt(key, def);
    }
    if (!found) return def;
    auto v = accept(key, row, true);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

// Looks in the same order as getInt; an integer under the key gives the default and isn't turned
// into text.
std::string PreferenceStore::Edit::getString(std::string_view key, std::string_view def) {
    auto& s = st();
    if (!live_) return PreferenceStore::getString(key, def);
    if (auto it = s.txnWrites.find(key); it != s.txnWrites.end())
        return std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                               : std::string(def);
    StoreRow row;
    bool found = false;
    if (StoreProblem p = s.file->readRow(key, row, found); p != StoreProblem::None) {
        s.txnProblem = p;
        return PreferenceStore::getString(key, def);
    }
    if (!found) return std::string(def);
    auto v = accept(key, row, true);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string(def);
}

bool PreferenceStore::Edit::hasKey(std::string_view key) {
    auto& s = st();
    if (!live_) return PreferenceStore::hasKey(key);
    if (s.txnWrites.count(key)) return true;
    StoreRow row;
    bool found = false;
    if (StoreProblem p = s.file->readRow(key, row, found); p != StoreProblem::None) {
        s.txnProblem = p;
        return PreferenceStore::hasKey(key);
    }
    // A row that doesn't fit its key counts as absent, in line with the getters, which return
    // their default for it.
    return found && accept(key, row, true).has_value();
}

void PreferenceStore::Edit::setInt(std::string_view key, int value) {
    if (!typeAllows(key, true)) return;
    // Clamped before the two paths part, so the cache and the file can't end up with different
    // values for one write.
    value = clampToDeclared(key, value);
    auto& s = st();
    if (!live_) {
        s.values[std::string(key)] = value;
        return;
    }
    if (StoreProblem p = s.file->write(key, value); p != StoreProblem::None) s.txnProblem = p;
    // Later reads in this Edit find the value here, and the cache takes it after the commit. If
    // the write failed, the entry is dropped with the transaction.
    s.txnWrites[std::string(key)] = value;
}

void PreferenceStore::Edit::setString(std::string_view key, std::string_view value) {
    if (!typeAllows(key, false)) return;
    auto& s = st();
    if (!live_) {
        s.values[std::string(key)] = std::string(value);
        return;
    }
    if (StoreProblem p = s.file->write(key, std::string(value)); p != StoreProblem::None) s.txnProblem = p;
    s.txnWrites[std::string(key)] = std::string(value);
}

std::string PreferenceStore::defaultPath() {
    namespace fs = std::filesystem;
    fs::path base;
    // An empty variable counts as unset. With only HOME=/home/player the result is
    // /home/player/.local/share/longshot/progress.db.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return (base / "longshot" / "progress.db").string();
}

void PreferenceStore::open(const std::string& requested) {
    // Gives waiting changes a last chance to reach the old file, and resets the state that
    // everything below builds on.
    close();
    auto& s = st();
    if (requested == ":memory:") return;
    const std::string path = requested.empty() ? defaultPath() : requested;
    {
        std::error_code ec;
        auto dir = std::filesystem::path(path).parent_path();
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    }
    // Set before the file is opened, because the problem message and later retries need the name
    // even when opening fails.
    s.target = path;
    StoreProblem p = openAndLoad(*s.file, path, true, s.values);
    if (p == StoreProblem::Damaged) {
        Log::errorf("The progress store {} could not be used ({}); it is set aside and a fresh one started",
                    path, s.file->detail());
        // If the damaged store couldn't be moved, it isn't opened again and no retry is set, so
        // the run continues in memory and leaves that file alone.
        if (setAside(path)) p = openAndLoad(*s.file, path, true, s.values);
    }
    if (p == StoreProblem::None) {
        s.path = path;
        return;
    }
    // Copied now, since the read-only attempt below uses the same StoreFile and the message should
    // explain why writing failed.
    const std::string why = s.file->detail();
    if (p == StoreProblem::Folder) {
        Log::errorf("The progress store {} is a folder, not a file; it is left as it is", path);
    } else if (p != StoreProblem::Damaged) {
        // Not damaged, so never moved: read what it holds if it can be read at all.
        s.retry = true;
        if (openAndLoad(*s.file, path, false, s.values) == StoreProblem::None) {
            s.path = path;
            Log::warningf("The progress store {} was opened read-only: its values load, writes wait", path);
        } else {
            s.values.clear();
        }
    }
    if (!s.file->isOpen())
        Log::warningf("The progress store {} can't be read; this run starts from its defaults", path);
    setProblem(p, why);
}

void PreferenceStore::close() {
    auto& s = st();
    // Has to happen while the file is still open and its target known; what can't be saved now is
    // lost, hence the error.
    if (!s.pending.empty() && !trySave(nullptr, kExitWaitMilliseconds))
        Log::errorf("{} change(s) to the progress could not be saved to {} before it closed",
                    s.pending.size(), s.target);
    s.file->close();
    s.values.clear();
    s.pending.clear();
    s.reported.clear();
    s.path = ":memory:";
    s.target.clear();
    s.retry = false;
    s.failedWrites = 0;
    // Set directly, because setProblem would log that progress is being saved again.
    s.problem = StoreProblem::None;
    Notices::clear(kNoticeSource);
}

const std::string& PreferenceStore::path() { return st().path; }

void PreferenceStore::declareInt(std::string_view key, int minValue, int maxValue) {
    KeyRules::declare(key, KeyRules::Type{true, minValue, maxValue});
    auto& s = st();
    // A value loaded before the declaration is judged anew, so keys may be declared before or
    // after open. With a range of 0..100, a cached 150 becomes 100, while the file keeps 150 until
    // the key is next written.
    if (auto it = s.values.find(key); it != s.values.end()) {
        StoreRow row;
        row.kind = std::holds_alternative<int>(it->second) ? StoreRow::Kind::Int : StoreRow::Kind::Text;
        // The text itself isn't copied, since an integer key rejects a text row by its kind alone.
        if (row.kind == StoreRow::Kind::Int) row.integer = std::get<int>(it->second);
        if (auto v = accept(key, row, true))
            it->second = *v;
        else
            s.values.erase(it);
    }
}

void PreferenceStore::declareText(std::string_view key) {
    KeyRules::declare(key, KeyRules::Type{false});
    auto& s = st();
    if (auto it = s.values.find(key); it != s.values.end() && std::holds_alternative<int>(it->second)) {
        StoreRow row;
        row.kind = StoreRow::Kind::Int;
        // Called for its log line only: an integer under a text key is always rejected, so the
        // entry goes in any case.
        accept(key, row, true);
        s.values.erase(it);
    }
}

int PreferenceStore::getInt(std::string_view key, int def) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    // The variant is checked, so a text under this key gives the default and doesn't throw.
    if (auto i = std::get_if<int>(&it->second)) return *i;
    return def;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view def) {
    auto& s = st();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::string(def);
    if (auto t = std::get_if<std::string>(&it->second)) return *t;
    return std::string(def);
}

bool PreferenceStore::hasKey(std::string_view key) { return st().values.count(key) > 0; }

// The change may run more than once: in a transaction that fails, then on the cache, and again at
// each replay. It should therefore act only through the Edit it is given and own whatever it
// captures.
int PreferenceStore::update(Change change) {
    auto& s = st();
    if (!fileBacked()) {
        Edit edit(false);
        return change(edit);
    }
    // Queued before saving, so older waiting changes run first and this one stays in line if the
    // save fails.
    s.pending.push_back(change);
    int result = 0;
    if (trySave(&result)) return result;
    ++s.failedWrites;
    // The game goes on with the result computed from the cache; a later replay on the file may
    // come to a different one.
    Edit edit(false);
    return change(edit);
}

namespace {
template <class T> void writeOne(std::string_view key, T value) {
    auto& s = st();
    if (!typeAllows(key, std::is_same_v<T, int>)) return;
    if constexpr (std::is_same_v<T, int>) value = clampToDeclared(key, value);
    // With changes waiting, a direct write would be undone by their replay: if a queued change
    // sets 3 and 7 were written directly, the replay would put 3 back.
    if (s.file->writable() && s.pending.empty()) {
        // The common case: one autocommitted row, durable when the call returns.
        StoreProblem p = s.file->write(key, value);
        // Taken over even when the write failed, so the game keeps seeing its latest value while
        // the file lags behind.
        s.values[std::string(key)] = value;
        if (p == StoreProblem::None) return;
        ++s.failedWrites;
        // Captures its own copy of the key, because the string_view may be gone by the time the
        // change is replayed.
        s.pending.push_back([k = std::string(key), value](PreferenceStore::Edit& e) {
            if constexpr (std::is_same_v<T, int>)
                e.setInt(k, value);
            else
                e.setString(k, value);
            return 0;
        });
        setProblem(p, s.file->detail());
        return;
    }
    // Stores in memory, read-only stores and stores with a queue all come this way, and update
    // decides whether the change waits.
    PreferenceStore::update([k = std::string(key), value](PreferenceStore::Edit& e) {
        if constexpr (std::is_same_v<T, int>)
            e.setInt(k, value);
        else
            e.setString(k, value);
        return 0;
    });
}
} // namespace

void PreferenceStore::setInt(std::string_view key, int value) { writeOne<int>(key, value); }

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    writeOne<std::string>(key, std::string(value));
}

bool PreferenceStore::flush(int waitMilliseconds) { return trySave(nullptr, waitMilliseconds) && saved(); }

// False for a store in memory only, since nothing there outlasts the run.
bool PreferenceStore::saved() { return fileBacked() && st().pending.empty(); }

// Asks the file and not the cache, so it can differ from getInt while changes wait. Empty means
// that the file couldn't be read, while an absent or unfitting row gives the default; misfits
// aren't logged here.
std::optional<int> PreferenceStore::storedInt(std::string_view key, int def) {
    auto& s = st();
    if (!s.file->isOpen()) return std::nullopt;
    StoreRow row;
    bool found = false;
    if (s.file->readRow(key, row, found) != StoreProblem::None) return std::nullopt;
    if (!found) return def;
    auto v = accept(key, row, false);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

int PreferenceStore::failedWrites() { return st().failedWrites; }

} // namespace eng
