// A progress store file holding arbitrary rows (any SQLite type in any column, any key, with the store's
// own table or an unchecked one an outside edit could make), opened through the store's public calls and
// read key by key, then written. Nothing may crash, and reads always return.
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keys the game uses, so rows often land on real keys.
const std::vector<std::string> kKeys = {"Coins",
                                        "DeerLevelCompleted",
                                        "StartDeerlevel",
                                        "Sniper",
                                        "TotalScore",
                                        "Music",
                                        "qualitylevel",
                                        "Scope",
                                        "Muzzle1",
                                        "bodycolor",
                                        "2",
                                        "3"};

fs::path folder() {
    // Memory-backed when the machine has it: the store syncs every write, and a disk would set the pace.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    static const fs::path d = base / ("longshot-fuzz-store-" + std::to_string(::getpid()));
    return d;
}

void bindAny(FuzzedDataProvider& in, sqlite3_stmt* q, int column) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        sqlite3_bind_null(q, column);
        break;
    case 1:
        sqlite3_bind_int64(q, column, in.ConsumeIntegral<int64_t>());
        break;
    case 2:
        sqlite3_bind_double(q, column, in.ConsumeFloatingPoint<double>());
        break;
    case 3: {
        std::string t = in.ConsumeRandomLengthString(64);
        sqlite3_bind_text(q, column, t.data(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        std::vector<uint8_t> b = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 32));
        sqlite3_bind_blob(q, column, b.data(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setEcho(false);
    folder(); // made before the exit handler is registered, so it is still there when the handler runs
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::error_code ec;
    fs::remove_all(folder(), ec);
    fs::create_directories(folder(), ec);
    const std::string path = (folder() / "progress.db").string();

    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    const bool storesOwnTable = in.ConsumeBool();
    const char* schema = storesOwnTable ? "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
                                          "kind INTEGER NOT NULL CHECK(kind IN (0, 1)), "
                                          "ivalue INTEGER, svalue TEXT) WITHOUT ROWID"
                                        : "CREATE TABLE prefs(key, kind, ivalue, svalue)";
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?, ?, ?, ?)", -1, &q, nullptr);
    std::vector<std::string> keys = kKeys;
    const int rows = in.ConsumeIntegralInRange<int>(0, 24);
    for (int r = 0; r < rows && q; ++r) {
        if (in.ConsumeBool()) {
            const std::string key = in.ConsumeBool()
                                        ? kKeys[in.ConsumeIntegralInRange<size_t>(0, kKeys.size() - 1)]
                                        : in.ConsumeRandomLengthString(24);
            sqlite3_bind_text(q, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
            keys.push_back(key);
        } else {
            bindAny(in, q, 1);
        }
        if (in.ConsumeBool())
            sqlite3_bind_int(q, 2, in.ConsumeIntegralInRange<int>(0, 1));
        else
            bindAny(in, q, 2);
        bindAny(in, q, 3);
        bindAny(in, q, 4);
        sqlite3_step(q);
        sqlite3_reset(q);
        sqlite3_clear_bindings(q);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);

    eng::PreferenceStore::open(path);
    for (const std::string& k : keys) {
        (void)eng::PreferenceStore::hasKey(k);
        (void)eng::PreferenceStore::getInt(k, -1);
        (void)eng::PreferenceStore::getString(k, "none");
    }
    // Writing over whatever the rows held.
    eng::PreferenceStore::setInt("Coins", in.ConsumeIntegral<int>());
    eng::PreferenceStore::setString(keys[in.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)], "Unlocked");
    (void)eng::PreferenceStore::getInt("Coins");
    eng::PreferenceStore::close();
    return 0;
}
