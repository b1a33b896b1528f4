#include "game/arsenal/GrenadierShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/KitMessages.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;
using eng::Vec3;

const eng::MethodTable& GrenadierShooter::methods() const {
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &GrenadierShooter::onstart);
        m.add(kit::kDoRetract, &GrenadierShooter::doRetract);
        m.add(kit::kPickAmmo, &GrenadierShooter::pickAmmo);
        return m;
    }();
    return t;
}

void GrenadierShooter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* c = recoilCamera.get()) cameracontroller = c->getComponent<camerarotate>();
}

void GrenadierShooter::onStart() {
    clipSize = currentammo;
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    if (eng::Animation* a = myanimation.get()) a->stop();
    onstart();
}

// Put away mid-reload: the reload starts over at the next bring-out, and until then the player may climb.
void GrenadierShooter::onDisable() {
    if (!isreloading) return;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
}

void GrenadierShooter::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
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
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
    canaim = true;
    canfire = true;
    if (weaponselector* inv = inventory.get()) inv->showAIM(true);
}

void GrenadierShooter::doRetract() { gh::play(myanimation.get(), hideAnim); }

void GrenadierShooter::pickAmmo(int inventoryAmmo) { ammo = inventoryAmmo; }

void GrenadierShooter::onFrame() {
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
                startRoutine(setMelee(kMeleeWait), "setMelee");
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
    showCylinder();
}

void GrenadierShooter::showCylinder() {
    if (bulletactivator < 0 || bulletactivator > kChambers) return;
    eng::Object* bullets[kChambers] = {bullet1.get(), bullet2.get(), bullet3.get(),
                                       bullet4.get(), bullet5.get(), bullet6.get()};
    for (int k = 1; k <= kChambers; ++k)
        if (eng::Object* b = bullets[k - 1]) b->setActive(k > kChambers - bulletactivator);
}

void GrenadierShooter::fire() {
    gh::kick(object());
    if (camerarotate* c = cameracontroller.get()) c->dorecoil(recoil);
    startRoutine(gh::flashthemuzzle(muzzle, particlesmuzzle));
    startRoutine(launchSlug()); // differs: a slug instead of rays
    gh::playSound(fireAudioSource.get(), fireSound, gh::shotPitch());
    gh::play(myanimation.get(), fireAnim, fireAnimSpeed);
    --currentammo; // the fired case stays in the cylinder
}

// The slug is pushed once it is in the world, at the end of the frame it was made in.
eng::Routine GrenadierShooter::launchSlug() {
    eng::Object* at = projectilepos.get();
    if (!at || projectile.empty()) co_return;
    eng::Ref<eng::Object> slug(
        eng::Templates::spawn(projectile, at->transform().position(), at->transform().rotation()));
    co_await eng::endOfFrame();
    if (eng::Object* s = slug.get())
        if (auto* body = s->getComponent<eng::Rigidbody>())
            body->addRelativeForce(Vec3(0, 0, projectileForce));
}

void GrenadierShooter::reload() {
    if (!canreload || isreloading) return;
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(), "setreload");
}

// Differs: every fired case falls out at once, without forces.
eng::Routine GrenadierShooter::ejectshell(float wait, int cases) {
    co_await eng::waitGameSeconds(wait);
    eng::Object* port = shellPos.get();
    if (!port || shell.empty()) co_return;
    for (int i = 0; i < cases; ++i)
        eng::Templates::spawn(shell, port->transform().position(), port->transform().rotation());
}

const std::string& GrenadierShooter::chamberClip() const {
    const std::string* clips[kChambers] = {&reloadB6Anim, &reloadB5Anim, &reloadB4Anim,
                                           &reloadB3Anim, &reloadB2Anim, &reloadB1Anim};
    static const std::string none;
    return bulletactivator >= 0 && bulletactivator < kChambers ? *clips[bulletactivator] : none;
}

// Differs: open the cylinder, drop the cases, load chamber by chamber, close it.
eng::Routine GrenadierShooter::setreload() {
    eng::Animation* anim = myanimation.get();
    isreloading = true;
    canaim = false;
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = false;
    gh::playSound(myAudioSource.get(), toreloadSound);
    gh::play(anim, toreloadAnim);
    const float T = gh::length(anim, toreloadAnim);
    co_await eng::waitGameSeconds(0.5f * T); // differs: half and half
    startRoutine(ejectshell(shellejectdelay, clipSize - currentammo));
    bulletactivator = currentammo;
    co_await eng::waitGameSeconds(0.5f * T);
    // A cylinder holds six: past the sixth round there is no chamber clip, so loading stops there.
    while (currentammo != clipSize && ammo > 0 && bulletactivator < kChambers) {
        const std::string& clip = chamberClip();
        gh::play(anim, clip);
        gh::playSound(myAudioSource.get(), reloadonceSound);
        ++bulletactivator;
        co_await eng::waitGameSeconds(gh::length(anim, clip));
        --ammo;
        ++currentammo;
        if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    }
    gh::playSound(myAudioSource.get(), reloadlastSound);
    gh::play(anim, reloadlastAnim);
    co_await eng::waitGameSeconds(gh::length(anim, reloadlastAnim));
    if (playercontroller* pc = playercontrol.get()) pc->canclimb = true;
    isreloading = false;
    canaim = true;
}

eng::Routine GrenadierShooter::setMelee(float t) {
    gh::playSound(myAudioSource.get(), meleeSound);
    gh::play(myanimation.get(), meleeAnim);
    co_await eng::waitGameSeconds(t);
    if (raycastfire* f = weaponfirer.get()) f->fireMelee();
}

void GrenadierShooter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    --inv->grenade;
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(-0.12f, 0.14f, 0.6f), throwforce));
}
