#include "game/rifle/FPSInputController.h"
#include "engine/core/Engine.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/rifle/ControlSettings.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/Footsteps.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/MouseLock.h"

using eng::Input;
using eng::Key;
using eng::Name;

namespace {
// Interned once, so the per-frame reads compare ids only.
const Name& mouseX() {
    static const Name n("Mouse X");
    return n;
}
const Name& mouseY() {
    static const Name n("Mouse Y");
    return n;
}
const Name& horizontal() {
    static const Name n("Horizontal");
    return n;
}
const Name& vertical() {
    static const Name n("Vertical");
    return n;
}
const Name& jump() {
    static const Name n("Jump");
    return n;
}
const Name& fire1() {
    static const Name n("Fire1");
    return n;
}
const Name& fire2() {
    static const Name n("Fire2");
    return n;
}
const Name& wheel() {
    static const Name n("Mouse ScrollWheel");
    return n;
}
} // namespace

void FPSInputController::onCreate() {
    FPSmotor = getComponent<FPSController>();
    gunHanddle = getComponent<GunHanddle>();
}

void FPSInputController::onStart() {
    eng::Time::setTargetFrameRate(60);
    MouseLock::SetMouseLocked(false);
    if (FPSController* look = FPSmotor.get())
        ControlSettings::load().apply(*look, object().getComponentsInChildren<Gun>(true));
    footsteps_ = scene().findObjectOfType<Footsteps>();
}

void FPSInputController::onFrame() {
    // A left click made while the pointer was free (on a panel's button, or the click that takes the
    // pointer back into the view) is no shot, for as long as it is held. The lock is read as the last frame
    // left it, so it doesn't matter whether the capture ran before this in the frame.
    if (Input::getKeyDown(Key::MouseLeft) && !pointerWasHeld_) freeClick_ = true;
    if (!Input::getKey(Key::MouseLeft)) freeClick_ = false;
    pointerWasHeld_ = MouseLock::MouseLocked;

    const bool shift = Input::getKey(Key::LeftShift);
    if (FPSController* look = FPSmotor.get()) {
        look->Aim({Input::getAxis(mouseX()), Input::getAxis(mouseY())});
        look->Move({Input::getAxis(horizontal()), 0.f, Input::getAxis(vertical())});
        look->Jump(Input::getButton(jump()));
        if (shift) look->Boost(1.7f);
    }
    if (Footsteps* steps = footsteps_.get()) steps->stepDistance = shift ? 2.5f : 2.0f;
    if (FPSController* look = FPSmotor.get()) {
        look->Holdbreath(1.f);
        if (shift) look->Holdbreath(0.f);
    }

    GunHanddle* holder = gunHanddle.get();
    if (!holder) return;
    if (Input::getButton(fire1()) && !freeClick_) holder->Shoot();
    if (Input::getButtonDown(fire2())) holder->Zoom();
    if (Input::getAxis(wheel()) < 0.f) holder->ZoomAdjust(-1);
    if (Input::getAxis(wheel()) > 0.f) holder->ZoomAdjust(1);
    if (Input::getKeyDown(Key::R)) holder->Reload();
    if (Input::getKeyDown(Key::Q)) holder->SwitchGun();
    if (Input::getKeyDown(Key::Z)) holder->OffsetAdjust({0.f, -1.f});
    if (Input::getKeyDown(Key::X)) holder->OffsetAdjust({0.f, 1.f});
    if (Input::getKeyDown(Key::C)) holder->OffsetAdjust({-1.f, 0.f});
    if (Input::getKeyDown(Key::V)) holder->OffsetAdjust({1.f, 0.f});
}
