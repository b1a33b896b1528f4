/*
 * Prepares the rifles at start, giving each the shared camera and its unzoomed view, and then
 * selects the first. Player commands go to CurrentGun and do nothing while there is none.
 * Switching turns all rifles off before turning one on, so two are never left active by it.
 */
#include "game/rifle/GunHanddle.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Gun.h"

void GunHanddle::onStart() {
    // A list filled beforehand is kept; the search runs only when it is empty.
    if (Guns.empty())
        for (Gun* g : object().getComponentsInChildren<Gun>())
            Guns.emplace_back(g);
    for (auto& ref : Guns) {
        Gun* g = ref.get();
        if (!g) continue;
        if (eng::Camera* cam = FPScamera.get()) {
            g->NormalCamera = cam;
            // This must precede SwitchGun(0), because SetActive resets the camera to fovTemp.
            g->fovTemp = cam->fieldOfView();
        }
    }
    SwitchGun(0);
}

void GunHanddle::SwitchGun(int index) {
    eng::Camera* cam = FPScamera.get();
    // Without an enabled camera nothing is switched, and the current rifle stays as it is.
    if (!cam || !cam->enabled()) return;
    for (auto& ref : Guns)
        if (Gun* g = ref.get()) g->SetActive(false);
    // An index out of range leaves GunIndex unchanged and activates no rifle.
    if (index >= 0 && index < int(Guns.size())) {
        GunIndex = index;
        if (Gun* g = Guns[size_t(index)].get()) {
            CurrentGun = g->getComponent<Gun>();
            CurrentGun->SetActive(true);
        }
    }
}

void GunHanddle::SwitchGun() {
    int next = GunIndex + 1;
    // With three rifles, index 2 steps to 3 and wraps to 0.
    if (next >= int(Guns.size())) next = 0;
    SwitchGun(next);
}

void GunHanddle::Shoot() {
    if (Gun* g = CurrentGun.get()) g->Shoot();
}

void GunHanddle::Zoom() {
    if (Gun* g = CurrentGun.get()) g->Zoom();
}

void GunHanddle::ZoomToggle() {
    if (Gun* g = CurrentGun.get()) g->ZoomToggle();
}

void GunHanddle::ZoomAdjust(int delta) {
    if (Gun* g = CurrentGun.get()) g->ZoomDelta(delta);
}

void GunHanddle::OffsetAdjust(const eng::Vec2& delta) {
    if (Gun* g = CurrentGun.get()) g->OffsetAdjust(delta);
}

void GunHanddle::Reload() {
    Gun* g = CurrentGun.get();
    if (!g || g->gunState != Gun::kReady) return;
    g->AmmoIn = 0;
    g->Clip = 0;
    g->gunState = Gun::kReloadStart;
}

void GunHanddle::HoldBreath(int noiseMult) {
    if (Gun* g = CurrentGun.get())
        if (FPSController* look = g->FPSmotor.get()) look->Holdbreath(float(noiseMult));
}

const eng::MethodTable& GunHanddle::methods() const {
    static const eng::MethodTable table = [] {
        eng::MethodTable t;
        // SwitchGun is overloaded, so the cast in its entry picks the version without an index.
        t.add(Calls::Shoot, &GunHanddle::Shoot)
            .add(Calls::Zoom, &GunHanddle::Zoom)
            .add(Calls::ZoomToggle, &GunHanddle::ZoomToggle)
            .add(Calls::ZoomAdjust, &GunHanddle::ZoomAdjust)
            .add(Calls::Reload, &GunHanddle::Reload)
            .add(Calls::HoldBreath, &GunHanddle::HoldBreath)
            .add(Calls::SwitchGun, static_cast<void (GunHanddle::*)()>(&GunHanddle::SwitchGun));
        return t;
    }();
    return table;
}
