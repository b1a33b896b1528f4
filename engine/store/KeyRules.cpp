/*
 * Holds one process-wide table of declared keys and judges stored rows against it. A row of the
 * wrong type yields no value, while an integer out of range still yields the nearest allowed one;
 * both fill in the reason for the caller to log.
 */
#include "engine/store/KeyRules.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace eng {
namespace {

// Built on first use, so declarations may come from static initialisers; std::less<> allows
// lookups by string_view without making a string.
std::map<std::string, KeyRules::Type, std::less<>>& declarations() {
    static std::map<std::string, KeyRules::Type, std::less<>> d;
    return d;
}

} // namespace

// Declaring a key again replaces its type and range in place.
void KeyRules::declare(std::string_view key, Type type) { declarations()[std::string(key)] = type; }

const KeyRules::Type* KeyRules::find(std::string_view key) {
    auto it = declarations().find(key);
    return it == declarations().end() ? nullptr : &it->second;
}

std::optional<StoreValue> KeyRules::judge(std::string_view key, const StoreRow& row, std::string& why) {
    const Type* d = find(key);
    switch (row.kind) {
    case StoreRow::Kind::Unreadable:
        why =
            fmt::format("Store key '{}' holds a row that can't be read; it reads as absent until it is next "
                        "written",
                        key);
        return std::nullopt;
    case StoreRow::Kind::Text:
        if (d && d->integer) {
            why = fmt::format(
                "Store key '{}' holds a text but is an integer key; it reads as absent until it is "
                "next written",
                key);
            return std::nullopt;
        }
        return row.text;
    case StoreRow::Kind::Int: {
        if (d && !d->integer) {
            why = fmt::format(
                "Store key '{}' holds an integer but is a text key; it reads as absent until it is "
                "next written",
                key);
            return std::nullopt;
        }
        // Clamped, never cut to its low 32 bits.
        const long long lo = d ? d->minValue : INT_MIN, hi = d ? d->maxValue : INT_MAX;
        // With a range of 0..100, a stored -3 reads as 0. For an undeclared key, 4294967301 reads
        // as 2147483647, where keeping the low 32 bits would give 5.
        const long long v = std::clamp(row.integer, lo, hi);
        if (v != row.integer)
            why = fmt::format("Store key '{}' holds {}, outside {}..{}; it reads as {}", key, row.integer, lo,
                              hi, v);
        return int(v);
    }
    }
    return std::nullopt;
}

} // namespace eng
