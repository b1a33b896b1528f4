/*
 * Runs the gun's frame: while the gate is open it fires or hands over to the other hand actions,
 * then it eases the views, passes the magazine count to the inventory and settles pose, spread and
 * kick. A shot goes from fire() to discharge(), whose release() step a derived gun can replace to
 * send out something other than rays. Hand-worked guns go through fireAndWork(), whose routine id
 * also keeps the gate shut. Flash, cases and the magazine hide run as routines beside the frame,
 * so onFrame() does not wait for them.
 */
#include "game/arsenal/GenericShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;

void GenericShooter::onCreate() {
    ShooterCore::onCreate();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void GenericShooter::prepare() {
    if (!castsRays()) return;
    if (raycastfire* f = weaponfirer.get()) {
        // Damage, range, force and projectile count are handed over here and not in onFrame(),
        // which refreshes only the spread; a later change to the other fields needs another
        // prepare().
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
        f->projectilecount = projectilecount;
    }
}

void GenericShooter::ready() {
    if (eng::Object* c = clipShell.get()) c->setActive(true);
    ShooterCore::ready();
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

bool GenericShooter::actionGate() const {
    return gh::gateOpen(myanimation.get(), ambientAnim) && !isRoutineRunning(working_);
}

void GenericShooter::onFrame() {
    weaponselector* inv = inventory.get();
    // 1-2. Actions, only while the gate is open.
    if (actionGate()) {
        if (isreloading || !canfire) {
            if (inv) inv->showAIM(false);
        } else {
            if (inv) inv->showAIM(crosshairShown());
            // With an empty magazine a held trigger falls through to handActions(), so this call
            // to fire() has at least one round to spend.
            if (gh::held(gh::kFire1) && currentammo > 0)
                fire();
            else
                handActions();
        }
    }
    // 3-4.
    easeViews();
    if (inv) inv->currentammo = currentammo;
    // 5. Pose, spread and kick.
    const playercontroller* pc = playercontrol.get();
    const bool running = pc && pc->running;
    holdPose(running);
    // Settled after the firing step, so a shot uses the spread and kick left by an earlier frame.
    // While running, both keep their last values.
    if (!running) {
        inaccuracy = isaiming ? spreadAim : spreadNormal;
        recoil = viewKick(isaiming);
    }
    // 6-7.
    if (raycastfire* f = weaponfirer.get(); f && castsRays()) f->inaccuracy = inaccuracy;
    gh::turnPose(object(), wantedrotation);
}

void GenericShooter::fire() {
    gh::kick(object());
    discharge(fireAnimSpeed);
    ejectCase();
}

void GenericShooter::discharge(float clipSpeed) {
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    release();
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim, clipSpeed);
    // Taken off after release(), so an override of that step still counts the round being fired.
    --currentammo;
}

void GenericShooter::release() {
    if (raycastfire* f = weaponfirer.get()) f->fire();
}

void GenericShooter::ejectCase() {
    startRoutine(gh::ejectshell(shellejectdelay, shell, shellPos, &object()));
}

void GenericShooter::fireAndWork(const std::string& actionAnim,
                                 const std::shared_ptr<eng::AudioClip>& actionSound) {
    gh::kick(object());
    working_ = startRoutine(setfire(actionAnim, actionSound), "setfire");
}

// The clip and sound are this gun's own fields, so they outlive the routine.
eng::Routine GenericShooter::setfire(const std::string& actionAnim,
                                     const std::shared_ptr<eng::AudioClip>& actionSound) {
    // Read before discharge() takes the round: with 2 loaded the action is worked and 1 remains,
    // with 1 loaded the routine ends after the shot.
    const bool work = currentammo > 1; // the last round fires without working the action
    discharge(1.f);                    // the shot clip plays at its own speed here
    if (!work) co_return;
    co_await eng::waitGameSeconds(gh::length(myanimation.get(), fireAnim));
    gh::playSound(myAudioSource.get(), actionSound);
    canaim = false;
    gh::play(myanimation.get(), actionAnim);
    ejectCase();
    co_await eng::waitGameSeconds(gh::length(myanimation.get(), actionAnim));
    canaim = true;
}

void GenericShooter::startReload() {
    const float L = gh::length(myanimation.get(), reloadAnim);
    ShooterCore::startReload();
    // The model is gone for the first half of the clip: a 3 s reload shows it again after 1.5 s. A
    // missing clip makes the wait zero.
    startRoutine(gh::deactivateShell(clipShell, 0.5f * L));
}
