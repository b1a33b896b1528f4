#include "game/arsenal/CoilgunShooter.h"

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

#include <algorithm>

namespace gh = gunhandling;
namespace math = eng::math;
using eng::Vec3;

const eng::MethodTable& CoilgunShooter::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &CoilgunShooter::onstart);
        m.add(kit::kDoRetract, &CoilgunShooter::doRetract);
        m.add(kit::kPickAmmo, &CoilgunShooter::pickAmmo);
        return m;
    }();
    return t;
}

void CoilgunShooter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
}

void CoilgunShooter::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void CoilgunShooter::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
    if (weaponselector* inv = inventory.get()) inv->canswitch = true;
}

void CoilgunShooter::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    if (eng::Object* m = muzzle.get()) m->setActive(false);
    if (eng::Object* b = barrel.get()) barrelnormalposition = b->transform().localPosition();
    barrelwantedposition = barrelnormalposition;
    if (!weaponfirer)
        if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (!inventory)
        if (eng::Object* p = player.get()) {
            inventory = p->getComponent<weaponselector>();
            if (weaponselector* inv = inventory.get())
                inv->InitCurrentWeaponAmmo(math::roundToIntHalfEven(ammo));
        }
    if (weaponselector* inv = inventory.get()) inv->showAIM(false); // the coil gun never shows the crosshair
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

void CoilgunShooter::doRetract() { gh::play(myanimation.get(), hideAnim); }

void CoilgunShooter::pickAmmo(int inventoryAmmo) { ammo = float(inventoryAmmo); }

void CoilgunShooter::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float now = eng::Time::time();
    const float dt = eng::Time::deltaTime();

    // Spin, motor pitch and barrel ease toward their targets.
    wantedspeed = math::lerp(wantedspeed, cliprotatespeed, 5.f * dt);
    wantedpitch = math::lerp(wantedpitch, pitchspeed, 5.f * dt);
    if (eng::AudioSource* s = fireAudioSource.get())
        s->setPitch(std::max(eng::AudioSource::kMinPitch, wantedpitch));
    if (eng::Object* c = clip.get()) c->transform().rotate(cliprotatedirection * dt * wantedspeed);
    if (eng::Object* b = barrel.get())
        b->transform().setLocalPosition(
            math::lerp(b->transform().localPosition(), barrelwantedposition, 2.f * dt));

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
                gh::play(anim, ambientAnim);
            } else if (currentammo <= 0.f) {
                if (ammo <= 0.f) {
                    canfire = false;
                    canreload = false;
                    if (gh::held(gh::kFire1) && myAudioSource && !myAudioSource->isPlaying())
                        gh::playSound(myAudioSource.get(), emptySound);
                } else {
                    reload();
                }
            }
        } else if (currentammo != clipSize && ammo > 0.f) {
            reload();
        }
    }
    // The trigger, every frame.
    firing(gh::held(gh::kFire1) && currentammo > 0.f && canfire);
    if (inv) inv->currentammo = math::roundToIntHalfEven(currentammo);

    gh::easeFov(eng::Camera::main(), nextField);
    gh::easeFov(weaponcamera.get(), weaponnextfield);
    if (pc && pc->running) {
        canfire = false;
        cliprotatespeed = 0.f;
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

    // The motor winds down audibly: the loop sounds until its pitch has fallen to 0.51.
    if (eng::AudioSource* s = fireAudioSource.get()) {
        if (wantedpitch <= 0.51f)
            s->stop();
        else if (!s->isPlaying())
            gh::playSound(s, fireSound, std::max(eng::AudioSource::kMinPitch, wantedpitch), true);
    }
}

void CoilgunShooter::firing(bool on) {
    const float rate = on ? kBeamRate : 0.f;
    if (eng::Object* p = coilparticles.get())
        for (auto* ps : p->getComponentsInChildren<eng::ParticleSystem>()) {
            ps->rateOverTime = rate;
            if (on && !ps->isPlaying()) ps->play(false);
        }
    eng::AudioSource* src = fireAudioSource.get();
    if (on) {
        cliprotatespeed = kSpinFiring;
        pitchspeed = 1.f;
        barrelwantedposition = barrelnormalposition - Vec3(0, 0, barrelretractz);
        currentammo -= kDrainPerSecond * eng::Time::deltaTime();
        if (src && !src->isPlaying())
            gh::playSound(src, fireSound, std::max(eng::AudioSource::kMinPitch, wantedpitch), true);
        if (eng::Object* m = muzzle.get()) m->setActive(true);
        if (eng::Animation* a = myanimation.get(); a && a->hasClip(fireLoopAnim)) a->play(fireLoopAnim);
    } else {
        cliprotatespeed = 0.f;
        barrelwantedposition = barrelnormalposition;
        pitchspeed = 0.5f;
        if (eng::Object* m = muzzle.get()) m->setActive(false);
        if (src) src->stop();
        if (eng::Animation* a = myanimation.get(); a && a->isPlaying(fireLoopAnim)) a->stop(fireLoopAnim);
    }
}

void CoilgunShooter::reload() {
    if (!canreload || isreloading) return;
    const float L = gh::length(myanimation.get(), reloadAnim);
    startRoutine(setreload(L), "setreload");
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), reloadAnim);
}

eng::Routine CoilgunShooter::setreload(float t) {
    if (weaponselector* inv = inventory.get()) inv->canswitch = false; // differs: no switching mid-reload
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
    if (weaponselector* inv = inventory.get()) inv->canswitch = true;
}

eng::Routine CoilgunShooter::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void CoilgunShooter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
