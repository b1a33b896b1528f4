#include "game/arsenal/CoilgunShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/weaponselector.h"

#include <algorithm>

namespace gh = gunhandling;
namespace math = eng::math;
using eng::Vec3;

// The flash stays off until the trigger is held; the barrel slides back from where it sits now. The
// crosshair, hidden by every bring-out, never comes back for the coil gun.
void CoilgunShooter::prepare() {
    if (eng::Object* m = muzzle.get()) m->setActive(false);
    if (eng::Object* b = barrel.get()) barrelnormalposition = b->transform().localPosition();
    barrelwantedposition = barrelnormalposition;
}

// No weapon switching mid-reload.
void CoilgunShooter::lockForReload(bool locked) {
    ShooterCore::lockForReload(locked);
    if (weaponselector* inv = inventory.get()) inv->canswitch = !locked;
}

void CoilgunShooter::onFrame() {
    weaponselector* inv = inventory.get();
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
    if (gh::gateOpen(myanimation.get(), ambientAnim) && !isreloading && canfire) handActions();
    // The trigger, every frame.
    firing(gh::held(gh::kFire1) && currentammo > 0.f && canfire);
    if (inv) inv->currentammo = math::roundToIntHalfEven(currentammo);

    easeViews();
    const playercontroller* pc = playercontrol.get();
    const bool running = pc && pc->running;
    holdPose(running);
    if (running) cliprotatespeed = 0.f;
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
