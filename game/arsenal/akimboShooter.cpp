#include "game/arsenal/akimboShooter.h"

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

const eng::MethodTable& akimboShooter::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &akimboShooter::onstart);
        m.add(kit::kDoRetract, &akimboShooter::doRetract);
        m.add(kit::kPickAmmo, &akimboShooter::pickAmmo);
        return m;
    }();
    return t;
}

void akimboShooter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void akimboShooter::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void akimboShooter::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void akimboShooter::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource1.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource2.get()) s->stop();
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
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

void akimboShooter::doRetract() {
    gh::play(myanimation.get(), hideAnim);
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
}

void akimboShooter::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

void akimboShooter::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();

    // 1-2. Actions, only while no clip but the fidget plays.
    if (gh::gateOpen(anim, ambientAnim)) {
        if (isreloading || !canfire) {
            if (inv) inv->showAIM(false);
        } else {
            if (inv) inv->showAIM(true); // differs: aiming keeps the crosshair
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

void akimboShooter::fire() {
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    // Differs: the pistol named by fireleft fires, then the other one's turn comes.
    startRoutine(
        gh::flashthemuzzle(fireleft ? muzzle2 : muzzle1, fireleft ? particlesmuzzle2 : particlesmuzzle1));
    if (raycastfire* f = weaponfirer.get())
        for (int i = 0; i < projectilecount; ++i)
            f->firebullet();
    gh::playSound((fireleft ? fireAudioSource2 : fireAudioSource1).get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireleft ? fireAnim2 : fireAnim1, fireAnimSpeed);
    --currentammo;
    startRoutine(gh::ejectshell(shellejectdelay, shell, fireleft ? shellPos2 : shellPos1, &object()));
    fireleft = !fireleft;
}

void akimboShooter::reload() {
    if (!canreload || isreloading) return;
    const float L = gh::length(myanimation.get(), reloadAnim);
    startRoutine(setreload(L), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

eng::Routine akimboShooter::setreload(float t) {
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = false;
    isreloading = true;
    canaim = false;
    co_await eng::waitGameSeconds(0.5f * t);
    gh::refill(currentammo, clipSize, ammo);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    co_await eng::waitGameSeconds(0.5f * t);
    isreloading = false;
    canaim = true;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

eng::Routine akimboShooter::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void akimboShooter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
