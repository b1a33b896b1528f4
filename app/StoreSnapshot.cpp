#include "app/StoreSnapshot.h"

#include "engine/store/PreferenceStore.h"
#include "game/level/StoreKeys.h"

#include <string>

namespace {

std::vector<std::string> intKeys() {
    namespace k = game::keys;
    std::vector<std::string> keys = {std::string(k::Coins),          std::string(k::DeerLevelCompleted),
                                     std::string(k::StartDeerlevel), std::string(k::Sniper),
                                     std::string(k::TotalScore),     std::string(k::TutorialLevel),
                                     std::string(k::Level)};
    for (int r = 1; r <= k::kRifleCount; ++r)
        for (std::string_view base : {k::Scope, k::Muzzle, k::BodyColor})
            keys.push_back(k::attachmentKey(base, r));
    return keys;
}

std::vector<std::string> textKeys() {
    namespace k = game::keys;
    std::vector<std::string> keys = {std::string(k::Music), std::string(k::QualityLevel)};
    for (int r = 2; r <= k::kRifleCount; ++r)
        keys.push_back(k::ownershipKey(r));
    return keys;
}

} // namespace

std::vector<eng::StoredValue> StoreSnapshot::take() {
    std::vector<eng::StoredValue> out;
    for (const std::string& key : intKeys())
        if (eng::PreferenceStore::hasKey(key))
            out.push_back({key, false, eng::PreferenceStore::getInt(key), {}});
    for (const std::string& key : textKeys())
        if (eng::PreferenceStore::hasKey(key))
            out.push_back({key, true, 0, eng::PreferenceStore::getString(key)});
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
