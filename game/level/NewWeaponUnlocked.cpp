#include "game/level/NewWeaponUnlocked.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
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
    // The notice leaves the screen and the scene's cameras come back, so the level-complete panel behind it
    // (next level, replay, home) can be used: the player is never stuck on the notice.
    for (auto& ref : gui->SceneCameras)
        if (eng::Camera* cam = ref.get()) cam->object().setActive(true);
    if (eng::Camera* cam = gui->fpsCam.get()) cam->setEnabled(true);
    object().setActive(false);
}
