#include "game/level/NewWeaponUnlocked.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "game/level/GUIManager.h"
#include "game/level/StoreKeys.h"

const eng::MethodTable& NewWeaponUnlocked::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(Calls::FncEnable, &NewWeaponUnlocked::FncEnable);
        m.add(Calls::UnlockShotGun, &NewWeaponUnlocked::UnlockShotGun);
        m.add(Calls::BtnHome, &NewWeaponUnlocked::BtnHome);
        return m;
    }();
    return t;
}

void NewWeaponUnlocked::FncEnable() { object().setActive(true); }

void NewWeaponUnlocked::onEnable() { UnlockShotGun(); }

void NewWeaponUnlocked::UnlockShotGun() {
    eng::PreferenceStore::setInt(game::keys::Sniper, 2);
    eng::PreferenceStore::setString(game::keys::ownershipKey(2), game::keys::Unlocked);
}

void NewWeaponUnlocked::BtnHome() {
    GUIManager* gui = GUIManager::Instance;
    if (!gui) {
        eng::Log::warning("NewWeaponUnlocked: no gameplay screen to hand back to");
        return;
    }
    gui->ShowBanner1();
    gui->FncNewGunUnlockComplete();
}
