#include "game/arsenal/RocketLauncher.h"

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

const eng::MethodTable& RocketLauncher::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &RocketLauncher::onstart);
        m.add(kit::kDoRetract, &RocketLauncher::doRetract);
        m.add(kit::kPickAmmo, &RocketLauncher::pickAmmo);
        return m;
    }();
    return t;
}

void RocketLauncher::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void RocketLauncher::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void RocketLauncher::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void RocketLauncher::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    // Differs: the hit-scan component is only looked up, for the melee strike.
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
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
    if (eng::Object* r = Rocket.get()) r->setActive(true);
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

void RocketLauncher::doRetract() { gh::play(myanimation.get(), hideAnim); }

void RocketLauncher::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

void RocketLauncher::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();

    // 1-2. Actions, only while no clip but the fidget plays.
    if (gh::gateOpen(anim, ambientAnim)) {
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
            gh::movePose(object(), aimposition);
            recoil = 0.5f;
            nextField = aimFOV;
            weaponnextfield = weaponaimFOV;
        } else {
            isaiming = false;
            gh::movePose(object(), normalposition);
            nextField = normalFOV;
            weaponnextfield = weaponnormalFOV;
            recoil = 3.f;
        }
    }
    // 6-7. No spread to hand on.
    gh::turnPose(object(), wantedrotation);
}

void RocketLauncher::fire() {
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    // Differs: the rocket leaves the tube; no rays, no case.
    if (eng::Object* at = projectilepos.get(); at && !projectile.empty())
        eng::Templates::spawn(projectile, at->transform().position(), at->transform().rotation());
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim, fireAnimSpeed);
    --currentammo;
    if (eng::Object* r = Rocket.get()) r->setActive(false);
}

void RocketLauncher::reload() {
    if (!canreload || isreloading) return;
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(gh::length(myanimation.get(), reloadAnim)), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

eng::Routine RocketLauncher::setreload(float t) {
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = false;
    isreloading = true;
    canaim = false;
    // Differs: the new rocket goes into the tube 28 % into the clip.
    co_await eng::waitGameSeconds(0.28f * t);
    gh::refill(currentammo, clipSize, ammo);
    if (eng::Object* r = Rocket.get()) r->setActive(true);
    if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    co_await eng::waitGameSeconds(0.72f * t);
    isreloading = false;
    canaim = true;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

eng::Routine RocketLauncher::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void RocketLauncher::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
