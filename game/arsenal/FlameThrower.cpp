#include "game/arsenal/FlameThrower.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
namespace math = eng::math;
using eng::Vec3;

const eng::MethodTable& FlameThrower::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &FlameThrower::onstart);
        m.add(kit::kDoRetract, &FlameThrower::doRetract);
        m.add(kit::kPickAmmo, &FlameThrower::pickAmmo);
        return m;
    }();
    return t;
}

void FlameThrower::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
}

void FlameThrower::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void FlameThrower::onDisable() {
    burn(false);
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void FlameThrower::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (!inventory)
        if (eng::Object* p = player.get()) {
            inventory = p->getComponent<weaponselector>();
            if (weaponselector* inv = inventory.get())
                inv->InitCurrentWeaponAmmo(math::roundToIntHalfEven(ammo));
        }
    if (weaponselector* inv = inventory.get()) inv->showAIM(false); // never a crosshair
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
}

void FlameThrower::doRetract() { gh::play(myanimation.get(), hideAnim); }

void FlameThrower::pickAmmo(int inventoryAmmo) { ammo = float(inventoryAmmo); }

void FlameThrower::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();

    // The gate handles everything but the trigger.
    if (gh::gateOpen(anim, ambientAnim) && !isreloading && canfire) {
        if (eng::Input::getButton(gh::kThrowGrenade) && inv && inv->grenade > 0) {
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
                if (anim && anim->hasClip(ambientAnim))
                    anim->crossFade(ambientAnim, 1.f); // differs: eased in
            } else if (currentammo <= 0.f) {
                if (math::roundToIntHalfEven(ammo) <= 0) {
                    canfire = false;
                    canreload = false;
                    if (gh::held(gh::kFire1) && myAudioSource && !myAudioSource->isPlaying())
                        gh::playSound(myAudioSource.get(), emptySound);
                } else {
                    reload();
                }
            }
        } else if (currentammo != clipSize && math::roundToIntHalfEven(ammo) > 0) {
            reload();
        }
    }
    // The trigger, every frame.
    burn(gh::held(gh::kFire1) && currentammo > 0.f && canfire);
    if (inv) inv->currentammo = math::roundToIntHalfEven(currentammo);

    gh::easeFov(eng::Camera::main(), nextField);
    gh::easeFov(weaponcamera.get(), weaponnextfield);
    // Differs: the bring-out and the reload hold the pose and the trigger.
    if (anim && (anim->isPlaying(readyAnim) || anim->isPlaying(reloadAnim))) {
        canfire = false;
    } else if (pc && pc->running) {
        canfire = false;
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        canfire = true;
        wantedrotation = Vec3(0);
        isaiming = gh::held(gh::kAim) && canaim;
        gh::movePose(object(), isaiming ? aimposition : normalposition);
        nextField = isaiming ? aimFOV : normalFOV;
        weaponnextfield = isaiming ? weaponaimFOV : weaponnormalFOV;
    }
    gh::turnPose(object(), wantedrotation);
}

void FlameThrower::burn(bool on) {
    burning_ = on;
    if (eng::Object* p = fireparticles.get())
        for (auto* ps : p->getComponentsInChildren<eng::ParticleSystem>()) {
            ps->rateOverTime = on ? float(particleRate) : 0.f;
            if (on && !ps->isPlaying()) ps->play(false);
        }
    if (eng::Object* m = muzzle.get()) m->setActive(on);
    eng::AudioSource* src = fireAudioSource.get();
    eng::Animation* anim = myanimation.get();
    if (on) {
        currentammo -= kDrainPerSecond * eng::Time::deltaTime();
        if (src && !src->isPlaying()) gh::playSound(src, fireSound, 1.f, true);
        if (anim && anim->hasClip(fireLoopAnim) && !anim->isPlaying(fireLoopAnim))
            anim->crossFade(fireLoopAnim, 1.f);
    } else {
        if (src) src->stop();
        if (anim && anim->isPlaying(fireLoopAnim)) anim->stop(fireLoopAnim);
    }
}

void FlameThrower::reload() {
    if (!canreload || isreloading) return;
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(gh::length(myanimation.get(), reloadAnim)), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

eng::Routine FlameThrower::setreload(float t) {
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = false;
    isreloading = true;
    canaim = false;
    co_await eng::waitGameSeconds(0.5f * t);
    gh::refill(currentammo, clipSize, ammo);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(math::roundToIntHalfEven(ammo));
    co_await eng::waitGameSeconds(0.5f * t);
    isreloading = false;
    canaim = true;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

eng::Routine FlameThrower::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void FlameThrower::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
