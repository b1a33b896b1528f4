/*
 * Each frame turns the touch pads into look, move, jump, fire and zoom calls, in that order, on
 * the look controller and rifle holder looked up at creation. Drawing the pads is left to the GUI
 * pass.
 */
#include "game/rifle/FPSInputControllerMobile.h"
#include "engine/core/Engine.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/GunHanddle.h"

void FPSInputControllerMobile::onCreate() {
    FPSmotor = getComponent<FPSController>();
    gunHanddle = getComponent<GunHanddle>();
}

void FPSInputControllerMobile::onStart() { eng::Time::setTargetFrameRate(60); }

void FPSInputControllerMobile::onFrame() {
    // Each step needs its partners; a missing one ends this frame's work there.
    FPSController* look = FPSmotor.get();
    if (!touchAim || !look) return;
    const eng::Vec2 d = touchAim->OnDragDirection(true);
    // The vertical drag is negated: at the default 0.05, a drag of (10, 4) becomes a look of (0.5,
    // -0.2).
    look->mouseDirection = eng::Vec2(d.x, -d.y) * TouchSensMult;

    if (!touchMove) return;
    const eng::Vec2 m = touchMove->OnTouchDirection(false);
    look->Move({m.x, 0.f, m.y});
    static const eng::Name jump("Jump");
    look->Jump(eng::Input::getButton(jump));

    GunHanddle* holder = gunHanddle.get();
    // A missing fire pad also keeps the zoom pad from being read.
    if (!touchShoot || !holder) return;
    if (touchShoot->OnTouchPress()) holder->Shoot();
    if (!touchZoom) return;
    if (touchZoom->OnTouchRelease()) holder->ZoomToggle();
}

void FPSInputControllerMobile::onGui() {
    for (auto* pad : {&touchMove, &touchAim, &touchShoot, &touchZoom})
        if (*pad) (*pad)->Draw();
}
