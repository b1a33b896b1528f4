/*
 * Runs a held cutting tool from target values. cut sets the target blade speed and motor pitch,
 * and onFrame eases the actual ones toward them, so spin and sound lag behind the trigger.
 * Messages reach onstart and doRetract through the method table. The running test near the end of
 * onFrame writes canfire, which gates the trigger and the hand actions of the following frame.
 */
#include "game/arsenal/Disccutter.h"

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

// No "pickAmmo": the cutter carries no ammunition.
const eng::MethodTable& Disccutter::methods() const {
    // Built on the first call and shared by all cutters.
    static const eng::MethodTable t = [] {
        eng::MethodTable m;
        m.add(kit::kDoNormal, &Disccutter::onstart);
        m.add(kit::kDoRetract, &Disccutter::doRetract);
        return m;
    }();
    return t;
}

void Disccutter::onCreate() {
    if (eng::Object* r = rayfirer.get()) weaponfirer = r->getComponent<raycastfire>();
    if (eng::Object* p = player.get()) playercontrol = p->getComponent<playercontroller>();
    myanimation = getComponent<eng::Animation>();
    if (eng::Object* s = sparksparticle.get()) sparks = s->getComponent<eng::ParticleSystem>();
}

void Disccutter::onStart() {
    // The view targets are set here and not in onstart, which also runs on each bring-out message
    // and leaves them alone.
    nextField = normalFOV;
    weaponnextfield = weaponnormalFOV;
    onstart();
}

void Disccutter::onstart() {
    if (eng::AudioSource* s = myAudioSource.get()) s->stop();
    if (eng::AudioSource* s = fireAudioSource.get()) s->stop();
    // Looked up again at each bring-out for as long as it is unset.
    if (!inventory)
        if (eng::Object* p = player.get()) inventory = p->getComponent<weaponselector>();
    if (weaponselector* inv = inventory.get()) inv->showAIM(false);
    if (eng::Animation* a = myanimation.get()) a->stop();
    gh::playSound(myAudioSource.get(), readySound);
    gh::play(myanimation.get(), readyAnim);
}

void Disccutter::doRetract() { gh::play(myanimation.get(), hideAnim); }

void Disccutter::onFrame() {
    weaponselector* inv = inventory.get();
    playercontroller* pc = playercontrol.get();
    eng::Animation* anim = myanimation.get();
    const float dt = eng::Time::deltaTime();

    // Blade and motor ease toward their targets.
    wantedspeed = math::lerp(wantedspeed, discrotatespeed, 5.f * dt);
    // At dt = 0.02 the factor is 0.1, so a blade starting from rest toward 600 reaches 60, then
    // 114, then 162.6.
    wantedpitch = math::lerp(wantedpitch, pitchspeed, 5.f * dt);
    // The eased pitch starts at 0, so it is held at the lowest pitch the source takes.
    if (eng::AudioSource* s = fireAudioSource.get())
        s->setPitch(std::max(eng::AudioSource::kMinPitch, wantedpitch));
    if (eng::Object* d = disc.get()) d->transform().rotate(discrotatedirection * dt * wantedspeed);

    if (gh::gateOpen(anim, ambientAnim) && canfire) {
        if (eng::Input::getButton(gh::kThrowGrenade) && inv && inv->grenade > 0) {
            const float level = eng::Time::timeSinceLevelLoad();
            // The time of the last throw is kept in the inventory, not here, so the one-second
            // wait outlasts this weapon's own state.
            if (level > inv->lastGrenade + 1.f) {
                inv->lastGrenade = level;
                ThrowGrenade();
            }
        } else if (eng::Time::time() > nextambient && !(anim && anim->isPlaying(ambientAnim))) {
            // A fidget at time 30 puts the next one between 34 and 42.
            nextambient = eng::Time::time() + eng::Random::range(4.f, 12.f);
            gh::play(anim, ambientAnim);
        }
    }
    // Called every frame, held or not, so both branches of cut must bear repeating. canfire here
    // is still the previous frame's value.
    cut(gh::held(gh::kFire1) && canfire);

    gh::easeFov(eng::Camera::main(), nextField);
    gh::easeFov(weaponcamera.get(), weaponnextfield);
    if (pc && pc->running) {
        canfire = false;
        gh::movePose(object(), runposition);
        wantedrotation = Vec3(runXrotation, runYrotation, 0);
        // Overrides the speed cut has just set, so the blade slows from the first running frame.
        // The motor pitch follows a frame later, when canfire makes cut take its released branch.
        discrotatespeed = 0.f;
    } else {
        canfire = true;
        gh::movePose(object(), normalposition);
        wantedrotation = Vec3(0);
    }
    gh::turnPose(object(), wantedrotation);

    // The motor winds down audibly: the loop sounds until its pitch has fallen to 0.51.
    if (eng::AudioSource* s = fireAudioSource.get()) {
        // The idle target is 0.5, which easing nears but doesn't quite reach, hence the margin.
        // Falling from 1 at dt = 0.02, the gap of 0.5 shrinks by a tenth each frame and passes
        // 0.01 after 38 frames, about 0.76 s.
        if (wantedpitch <= 0.51f)
            s->stop();
        else if (!s->isPlaying())
            gh::playSound(s, fireSound, std::max(eng::AudioSource::kMinPitch, wantedpitch), true);
    }
}

void Disccutter::cut(bool on) {
    eng::Animation* anim = myanimation.get();
    eng::ParticleSystem* sp = sparks.get();
    if (on) {
        discrotatespeed = kSpinCutting;
        pitchspeed = 1.f;
        if (eng::AudioSource* s = fireAudioSource.get(); s && !s->isPlaying())
            gh::playSound(s, fireSound, std::max(eng::AudioSource::kMinPitch, wantedpitch), true);
        raycastfire* f = weaponfirer.get();
        if (f) f->damageovertime();
        if (sp) {
            if (f && f->damageovertimehit) {
                // Tested first so that running sparks aren't started again each frame.
                if (!sp->isEmitting()) sp->play();
            } else {
                sp->stop();
            }
        }
        if (anim && anim->hasClip(fireLoopAnim) && !anim->isPlaying(fireLoopAnim))
            anim->crossFade(fireLoopAnim, 0.1f);
        didfire = true;
    } else {
        // The fire sound isn't stopped here: onFrame lets it play on while the pitch falls.
        if (sp) sp->stop();
        discrotatespeed = 0.f;
        pitchspeed = 0.5f;
        if (anim && anim->isPlaying(fireLoopAnim)) anim->stop(fireLoopAnim);
        // This branch repeats on every idle frame, and the flag lets the end clip play just once
        // per cut.
        if (didfire) {
            gh::play(anim, fireEndAnim);
            didfire = false;
        }
    }
}

void Disccutter::ThrowGrenade() {
    weaponselector* inv = inventory.get();
    // Checked again because the method is public and can be called without onFrame's test.
    if (!inv || inv->grenade <= 0) return;
    gh::playSound(myAudioSource.get(), throwSound, gh::shotPitch());
    gh::play(myanimation.get(), throwAnim);
    // The count drops at once, while the throw itself is left to a routine that is given the
    // delay.
    --inv->grenade;
    // Differs: the grenade leaves to the right of the cutter.
    startRoutine(gh::throwprojectile(throwdelay, grenade, &object(), Vec3(0.1f, 0.14f, 0.6f), throwforce));
}
