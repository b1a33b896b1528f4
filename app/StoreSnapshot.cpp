/*
 * Copies the catalogued keys that hold a value out of the preference store, and writes such a list
 * back with the setter that matches each value's type.
 */
#include "app/StoreSnapshot.h"

#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

#include <string>

std::vector<eng::StoredValue> StoreSnapshot::take() {
    std::vector<eng::StoredValue> out;
    for (const game::keys::KeyEntry& entry : game::keys::catalogue()) {
        const std::string key(entry.key);
        // An unset key is left out, so restore won't turn it into a stored default.
        if (!eng::PreferenceStore::hasKey(key)) continue;
        if (entry.integer)
            out.push_back({key, false, eng::PreferenceStore::getInt(key), {}});
        else
            out.push_back({key, true, 0, eng::PreferenceStore::getString(key)});
    }
    return out;
}

void StoreSnapshot::restore(const std::vector<eng::StoredValue>& values) {
    for (const eng::StoredValue& v : values) {
        if (v.text)
            eng::PreferenceStore::setString(v.key, v.str);
        else
            eng::PreferenceStore::setInt(v.key, v.number);
    }
}
