/*
 * Runs the shared life of a gun: bring-out, button actions, reload, melee, grenade and pose.
 * onCreate finds the components, onStart fixes the clip size, and onstart then readies the gun or
 * restarts a reload that was cut off. handActions turns buttons into actions, and reload leads to
 * the coroutine setreload, which refills currentammo from ammo and reports the stock to the
 * inventory. The flags isreloading, canaim and canfire link these steps, and holdPose sets the
 * view targets that easeViews approaches. Both count types are instantiated at the end, so the
 * template bodies can live here instead of in the header.
 */
#include "game/arsenal/ShooterCore.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
using eng::Vec3;

namespace {
// The inventory counts whole rounds; a fractional count goes to the nearest one (halves to even).
int wholeRounds(int n) { return n; }
// For example, 2.5 goes to 2 and 3.5 goes to 4.
int wholeRounds(float n) { return eng::math::roundToIntHalfEven(n); }
} // namespace

template <class Count> const eng::MethodTable& ShooterCore<Count>::methods() const {
    // Built on first use, once for each Count type, and shared by the guns of that type.
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &ShooterCore::onstart);
        // A pointer to a virtual method still dispatches, so a gun's own doRetract runs through
        // this entry.
        m.add(kit::kDoRetract, &ShooterCore::doRetract);
        m.add(kit::kPickAmmo, &ShooterCore::pickAmmo);
        return m;
    }();
    return t;
}

template <class Count> void ShooterCore<Count>::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
}

template <class Count> void ShooterCore<Count>::onStart() {
    // The rounds loaded at the start define a full magazine and replace what clipSize held: a gun
    // that starts with 12 reloads to 12.
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
template <class Count> void ShooterCore<Count>::onDisable() {
    if (!isreloading) return;
    // isreloading stays set, because onstart reads it to begin the reload again; only the lock is
    // lifted.
    lockForReload(false);
}

template <class Count> void ShooterCore<Count>::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    prepare();
    // Skipped once the inventory is known, so a later bring-out does not send the starting stock
    // again.
    if (!inventory)
        if (eng::Object* p = player.get()) {
            inventory = p->getComponent<weaponselector>();
            if (weaponselector* inv = inventory.get()) inv->InitCurrentWeaponAmmo(wholeRounds(ammo));
        }
    if (weaponselector* inv = inventory.get()) inv->showAIM(false);
    if (eng::Animation* a = myanimation.get()) a->stop();
    if (isreloading) {
        // The flag has to drop first, since reload returns at once while it is set. Returning
        // before ready keeps the ready clip from taking the place of the reload clip.
        isreloading = false;
        reload();
        return;
    }
    ready();
}

template <class Count> void ShooterCore<Count>::ready() {
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
}

template <class Count> void ShooterCore<Count>::doRetract() { gh::play(myanimation.get(), hideAnim); }

// Replaces the stock instead of adding to it, so the caller passes the new total.
template <class Count> void ShooterCore<Count>::pickAmmo(int inventoryAmmo) { ammo = Count(inventoryAmmo); }

// The buttons rank grenade, melee, reload, and one branch runs per call. While the grenade button
// is held and a grenade is left, the others wait, even during the pause between throws.
template <class Count> void ShooterCore<Count>::handActions() {
    weaponselector* inv = inventory.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();
    if (eng::Input::getButton(gh::kThrowGrenade) && inv && inv->grenade > 0) {
        const float level = eng::Time::timeSinceLevelLoad();
        // After a throw at 10 s the next one needs a level time above 11 s. The time is kept in
        // the inventory, so guns that share it also share the pause.
        if (level > inv->lastGrenade + 1.f) {
            inv->lastGrenade = level;
            ThrowGrenade();
        }
    } else if (eng::Input::getButton(gh::kMelee)) {
        startRoutine(setMelee(meleeWait()), "setMelee");
    } else if (!eng::Input::getButton(gh::kReload)) {
        // A due fidget takes this call, and the check for an empty magazine waits for a later one.
        // A fidget that falls due while aiming is held until the aim ends.
        if (now > nextambient && !(anim && anim->isPlaying(ambientAnim)) && !isaiming) {
            nextambient = now + eng::Random::range(4.f, 12.f);
            fidget();
        } else if (currentammo <= 0) {
            if (outOfStock()) {
                canfire = false;
                canreload = false;
                // Waiting until the source is silent keeps a held trigger from restarting the
                // sound on each call.
                if (gh::held(gh::kFire1) && myAudioSource && !myAudioSource->isPlaying())
                    gh::playSound(myAudioSource.get(), emptySound);
            } else {
                // An empty magazine reloads without the button; repeated calls do nothing once
                // isreloading is set.
                reload();
            }
        }
    } else if (currentammo != clipSize && !outOfStock()) {
        reload();
    }
}

template <class Count> void ShooterCore<Count>::fidget() { gh::play(myanimation.get(), ambientAnim); }

template <class Count> void ShooterCore<Count>::easeViews() {
    gh::easeFov(eng::Camera::main(), nextField);
    gh::easeFov(weaponcamera.get(), weaponnextfield);
}

template <class Count> void ShooterCore<Count>::holdPose(bool running) {
    if (running) {
        canfire = false;
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = Vec3(0);
        // setreload clears canaim, so holding the aim button during a reload keeps the hip pose
        // and the normal fields of view.
        isaiming = gh::held(gh::kAim) && canaim;
        gh::movePose(object(), isaiming ? aimposition : normalposition);
        nextField = isaiming ? aimFOV : normalFOV;
        weaponnextfield = isaiming ? weaponaimFOV : weaponnormalFOV;
    }
}

template <class Count> void ShooterCore<Count>::reload() {
    // The checks sit here so that a startReload override can count on no other reload running.
    if (!canreload || isreloading) return;
    startReload();
}

template <class Count> void ShooterCore<Count>::startReload() {
    const float L = gh::length(myanimation.get(), reloadAnim);
    startRoutine(setreload(L), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

template <class Count> void ShooterCore<Count>::lockForReload(bool locked) {
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = !locked;
}

// With a 2 s clip and the default halves, the rounds arrive at 1 s and aiming returns at 2 s. The
// counts change only at the refill, so a reload cut off before it moves no rounds.
template <class Count> eng::Routine ShooterCore<Count>::setreload(float t, float before, float after) {
    lockForReload(true);
    isreloading = true;
    canaim = false;
    co_await eng::waitGameSeconds(before * t);
    gh::refill(currentammo, clipSize, ammo);
    refilled();
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(wholeRounds(ammo));
    co_await eng::waitGameSeconds(after * t);
    isreloading = false;
    canaim = true;
    lockForReload(false);
}

template <class Count> eng::Routine ShooterCore<Count>::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    // Fetched after the wait instead of being held across it, so a component that has gone by then
    // is skipped.
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

template <class Count> void ShooterCore<Count>::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    // Repeats the check in handActions, because this method is public and can be called without
    // it.
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}

template class ShooterCore<int>;
template class ShooterCore<float>;
