#include "game/arsenal/SniperShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
using eng::Vec3;

const eng::MethodTable& SniperShooter::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &SniperShooter::onstart);
        m.add(kit::kDoRetract, &SniperShooter::doRetract);
        m.add(kit::kPickAmmo, &SniperShooter::pickAmmo);
        return m;
    }();
    return t;
}

void SniperShooter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void SniperShooter::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void SniperShooter::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void SniperShooter::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (raycastfire* f = weaponfirer.get()) {
        f->inaccuracy = inaccuracy;
        f->damage = damage;
        f->range = range;
        f->force = force;
        f->projectilecount = projectilecount;
    }
    if (!inventory)
        if (eng::Object* p = player.get()) {
            inventory = p->getComponent<weaponselector>();
            if (weaponselector* inv = inventory.get()) inv->InitCurrentWeaponAmmo(ammo);
        }
    if (weaponselector* inv = inventory.get()) inv->showAIM(false);
    if (eng::Animation* a = myanimation.get()) a->stop();
    if (isreloading) {
        isreloading = false;
        reload();
        return;
    }
    if (eng::Object* c = clipShell.get()) c->setActive(true);
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

void SniperShooter::doRetract() { gh::play(myanimation.get(), hideAnim); }

void SniperShooter::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

void SniperShooter::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();

    // 1-2. Actions, only while no clip but the fidget plays.
    // The shot clip ends a frame before the routine that follows it with the bolt wakes: the running routine
    // keeps the gate shut across that frame, so the bolt always comes between two shots.
    if (gh::gateOpen(anim, ambientAnim) && !isRoutineRunning(cycling_)) {
        if (isreloading || !canfire) {
            if (inv) inv->showAIM(false);
        } else {
            if (inv) inv->showAIM(weaponnextfield != weaponaimFOV);
            if (gh::held(gh::kFire1) && currentammo > 0) {
                fire();
            } else if (eng::Input::getButton(gh::kThrowGrenade) && inv && inv->grenade > 0) {
                const float level = eng::Time::timeSinceLevelLoad();
                if (level > inv->lastGrenade + 1.f) {
                    inv->lastGrenade = level;
                    ThrowGrenade();
                }
            } else if (eng::Input::getButton(gh::kMelee)) {
                startRoutine(setMelee(0.25f), "setMelee");
            } else if (!eng::Input::getButton(gh::kReload)) {
                if (now > nextambient && !(anim && anim->isPlaying(ambientAnim)) && !isaiming) {
                    nextambient = now + eng::Random::range(4.f, 12.f);
                    gh::play(anim, ambientAnim);
                } else if (currentammo <= 0) {
                    if (ammo <= 0) {
                        canfire = false;
                        canreload = false;
                        if (gh::held(gh::kFire1) && myAudioSource && !myAudioSource->isPlaying())
                            gh::playSound(myAudioSource.get(), emptySound);
                    } else {
                        reload();
                    }
                }
            } else if (currentammo != clipSize && ammo > 0) {
                reload();
            }
        }
    }
    // 3. Fields of view.
    gh::easeFov(eng::Camera::main(), nextField);
    gh::easeFov(weaponcamera.get(), weaponnextfield);
    // 4.
    if (inv) inv->currentammo = currentammo;
    // 5. Pose.
    const bool runningNow = pc && pc->running;
    if (runningNow) {
        canfire = false;
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = Vec3(0);
        if (gh::held(gh::kAim) && canaim) {
            isaiming = true;
            inaccuracy = spreadAim;
            gh::movePose(object(), aimposition);
            recoil = 0.5f;
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
        } else {
            isaiming = false;
            inaccuracy = spreadNormal;
            gh::movePose(object(), normalposition);
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            recoil = 3.f;
        }
    }
    // 6-7.
    if (raycastfire* f = weaponfirer.get()) f->inaccuracy = inaccuracy;
    gh::turnPose(object(), wantedrotation);
}

// Differs: the shot and the bolt run as one routine.
void SniperShooter::fire() {
    gh::kick(object());
    cycling_ = startRoutine(setfire(), "setfire");
}

eng::Routine SniperShooter::setfire() {
    const bool bolt = currentammo > 1; // the last cartridge fires without working the bolt
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    if (raycastfire* f = weaponfirer.get()) f->fire();
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim); // fireAnimSpeed is not applied
    --currentammo;
    if (!bolt) co_return;
    co_await eng::waitGameSeconds(gh::length(myanimation.get(), fireAnim));
    gh::playSound(myAudioSource.get(), boltSound);
    canaim = false;
    gh::play(myanimation.get(), boltAnim);
    startRoutine(gh::ejectshell(shellejectdelay, shell, shellPos, &object()));
    co_await eng::waitGameSeconds(gh::length(myanimation.get(), boltAnim));
    canaim = true;
}

void SniperShooter::reload() {
    if (!canreload || isreloading) return;
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(), "setreload");
}

// Differs: the magazine hides only when it was empty, and an empty reload ends with the bolt.
eng::Routine SniperShooter::setreload() {
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = false;
    const bool wasEmpty = currentammo <= 0;
    isreloading = true;
    canaim = false;
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
    const float L = gh::length(myanimation.get(), reloadAnim);
    if (wasEmpty) startRoutine(gh::deactivateShell(clipShell, 0.5f * L));
    co_await eng::waitGameSeconds(0.5f * L);
    gh::refill(currentammo, clipSize, ammo);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    co_await eng::waitGameSeconds(0.5f * L);
    if (wasEmpty) {
        startRoutine(gh::ejectshell(shellejectdelay, shell, shellPos, &object()));
        gh::playSound(myAudioSource.get(), boltSound);
        gh::play(myanimation.get(), boltAnim);
        co_await eng::waitGameSeconds(gh::length(myanimation.get(), boltAnim));
    }
    isreloading = false;
    canaim = true;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

eng::Routine SniperShooter::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void SniperShooter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
