#include "game/arsenal/LMGshooter.h"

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

const eng::MethodTable& LMGshooter::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &LMGshooter::onstart);
        m.add(kit::kDoRetract, &LMGshooter::doRetract);
        m.add(kit::kPickAmmo, &LMGshooter::pickAmmo);
        return m;
    }();
    return t;
}

void LMGshooter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void LMGshooter::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void LMGshooter::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void LMGshooter::onstart() {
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
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

void LMGshooter::doRetract() { gh::play(myanimation.get(), hideAnim); }

void LMGshooter::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

void LMGshooter::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();

    // 1-2. Actions, only while no clip but the fidget plays.
    if (gh::gateOpen(anim, ambientAnim, chainAnim)) { // differs: the rattle keeps the gate open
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
        // Differs: the belt rattles while running.
        if (gh::gateOpen(anim, ambientAnim)) {
            if (eng::AudioSource* s = myAudioSource.get(); s && !s->isPlaying())
                gh::playSound(s, chainSound, 1.f, true);
            if (anim && anim->hasClip(chainAnim)) anim->crossFade(chainAnim, 0.5f);
        }
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
        nextField = normalFOV;
        weaponnextfield = weaponnormalFOV;
    } else {
        if (eng::AudioSource* s = myAudioSource.get(); s && s->clip() == chainSound) s->stop();
        if (anim && anim->hasClip(chainAnim)) anim->stop(chainAnim);
        canfire = true;
        wantedrotation = Vec3(0);
        if (gh::held(gh::kAim) && canaim) {
            isaiming = true;
            inaccuracy = spreadAim;
            gh::movePose(object(), aimposition);
            recoil = 2.f;
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
        } else {
            isaiming = false;
            inaccuracy = spreadNormal;
            gh::movePose(object(), normalposition);
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            recoil = 4.f;
        }
    }
    // 6-7.
    if (raycastfire* f = weaponfirer.get()) f->inaccuracy = inaccuracy;
    gh::turnPose(object(), wantedrotation);
    showBelt();
}

// Cartridges only ever disappear for counts 5 down to 0 and come back together at 6 or more.
void LMGshooter::showBelt() {
    eng::Object* belt[7] = {bullet1.get(), bullet2.get(), bullet3.get(), bullet4.get(),
                            bullet5.get(), bullet6.get(), bullet7.get()};
    const int n = currentammo;
    if (n >= 6) {
        for (eng::Object* b : belt)
            if (b) b->setActive(true);
        nextbullet = nullptr;
        return;
    }
    const int shown = n <= 0 ? 0 : n + 1; // n rounds left show cartridges 1 .. n + 1
    for (int k = shown; k < 7; ++k)
        if (belt[k]) belt[k]->setActive(false);
    nextbullet = belt[shown > 0 ? shown - 1 : 0];
    if (n > 0) return;
    if (ammo > 0) {
        reload();
        return;
    }
    canfire = false;
    canreload = false;
    if (gh::axisHeld(gh::kFire1)) {
        if (eng::AudioSource* s = myAudioSource.get(); s && !s->isPlaying()) gh::playSound(s, emptySound);
    } else {
        canreload = true;
    }
}

void LMGshooter::fire() {
    if (eng::Object* b = nextbullet.get()) b->setActive(false); // differs: the belt shortens at once
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    if (raycastfire* f = weaponfirer.get()) f->fire();
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim, fireAnimSpeed);
    --currentammo;
    startRoutine(gh::ejectshell(shellejectdelay, shell, shellPos, &object()));
}

void LMGshooter::reload() {
    if (!canreload || isreloading) return;
    // Differs: a nearly empty belt or a short stock takes the short reload; no magazine hide.
    const std::string& clip = (currentammo >= 1 && currentammo <= 6) || ammo < 6 ? reloadBAnim : reloadAnim;
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), clip);
    startRoutine(setreload(gh::length(myanimation.get(), clip)), "setreload");
}

eng::Routine LMGshooter::setreload(float t) {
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

eng::Routine LMGshooter::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void LMGshooter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
