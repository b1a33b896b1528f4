#include "game/arsenal/LMGshooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/playercontroller.h"

namespace gh = gunhandling;

// The rattle keeps the gate open.
bool LMGshooter::actionGate() const { return gh::gateOpen(myanimation.get(), ambientAnim, chainAnim); }

void LMGshooter::onFrame() {
    GenericShooter::onFrame();
    const playercontroller* pc = playercontrol.get();
    rattle(pc && pc->running);
    showBelt();
}

// The belt rattles while running.
void LMGshooter::rattle(bool running) {
    eng::Animation* anim = myanimation.get();
    if (running) {
        if (gh::gateOpen(anim, ambientAnim)) {
            if (eng::AudioSource* s = myAudioSource.get(); s && !s->isPlaying())
                gh::playSound(s, chainSound, 1.f, true);
            if (anim && anim->hasClip(chainAnim)) anim->crossFade(chainAnim, 0.5f);
        }
    } else {
        if (eng::AudioSource* s = myAudioSource.get(); s && s->clip() == chainSound) s->stop();
        if (anim && anim->hasClip(chainAnim)) anim->stop(chainAnim);
    }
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
    if (eng::Object* b = nextbullet.get()) b->setActive(false); // the belt shortens at once
    GenericShooter::fire();
}

// A nearly empty belt or a short stock takes the short reload; no magazine hide.
void LMGshooter::startReload() {
    const std::string& clip = (currentammo >= 1 && currentammo <= 6) || ammo < 6 ? reloadBAnim : reloadAnim;
    gh::playSound(myAudioSource.get(), reloadSound);
    gh::play(myanimation.get(), clip);
    startRoutine(setreload(gh::length(myanimation.get(), clip)), "setreload");
}
