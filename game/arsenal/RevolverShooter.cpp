/*
 * Gives the general gun a visible cylinder and a reload that loads round by round. The reload
 * routine advances bulletactivator and currentammo, and showCylinder() turns bulletactivator into
 * visible cartridges each frame. A shot lowers currentammo alone, so the cylinder keeps its look
 * until the next reload drops the cases and sets both counts equal.
 */
#include "game/arsenal/RevolverShooter.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/arsenal/GunHandling.h"
#include "game/arsenal/weaponselector.h"

namespace gh = gunhandling;

void RevolverShooter::onFrame() {
    GenericShooter::onFrame();
    showCylinder();
}

void RevolverShooter::showCylinder() {
    if (bulletactivator < 0 || bulletactivator > kChambers) return;
    eng::Object* bullets[kChambers] = {bullet1.get(), bullet2.get(), bullet3.get(),
                                       bullet4.get(), bullet5.get(), bullet6.get()};
    // Cartridges show from the high end: a count of 2 shows the fifth and sixth, 0 hides all six.
    for (int k = 1; k <= kChambers; ++k)
        if (eng::Object* b = bullets[k - 1]) b->setActive(k > kChambers - bulletactivator);
}

// No case: the fired case stays in the cylinder.
void RevolverShooter::fire() {
    gh::kick(object());
    discharge(fireAnimSpeed);
}

void RevolverShooter::startReload() {
    if (eng::AudioSource* s = myAudioSource.get()) s->setPitch(1.f);
    startRoutine(setreload(), "setreload");
}

// Every fired case falls out at once, without forces.
eng::Routine RevolverShooter::ejectshell(float wait, int cases) {
    co_await eng::waitGameSeconds(wait);
    eng::Object* port = shellPos.get();
    if (!port || shell.empty()) co_return;
    for (int i = 0; i < cases; ++i)
        eng::Templates::spawn(shell, port->transform().position(), port->transform().rotation());
}

const std::string& RevolverShooter::chamberClip() const {
    const std::string* clips[kChambers] = {&reloadB6Anim, &reloadB5Anim, &reloadB4Anim,
                                           &reloadB3Anim, &reloadB2Anim, &reloadB1Anim};
    static const std::string none;
    // The list runs backwards, so 2 loaded chambers give reloadB4Anim. The static string keeps the
    // returned reference valid when no chamber is left.
    return bulletactivator >= 0 && bulletactivator < kChambers ? *clips[bulletactivator] : none;
}

// Open the cylinder, drop the cases, load chamber by chamber, close it.
eng::Routine RevolverShooter::setreload() {
    eng::Animation* anim = myanimation.get();
    isreloading = true;
    canaim = false;
    lockForReload(true);
    gh::playSound(myAudioSource.get(), toreloadSound);
    gh::play(anim, toreloadAnim);
    const float T = gh::length(anim, toreloadAnim);
    const Opening split = opening();
    // The opening clip is waited out in two parts: with shares of 0.5 and 0.5 and a 2 s clip, the
    // cases are released at 1 s and loading begins at 2 s.
    co_await eng::waitGameSeconds(split.drop * T);
    // The number of cases is fixed before loading raises currentammo: a clip size of 6 with 2 left
    // drops 4.
    startRoutine(ejectshell(shellejectdelay, clipSize - currentammo));
    bulletactivator = currentammo;
    co_await eng::waitGameSeconds(split.rest * T);
    // A cylinder holds six: past the sixth round there is no chamber clip, so loading stops there.
    while (currentammo != clipSize && ammo > 0 && bulletactivator < kChambers) {
        // Must be picked before bulletactivator advances, since that count chooses the clip. The
        // reference is to a field of the gun, so the later increment does not change it.
        const std::string& clip = chamberClip();
        gh::play(anim, clip);
        gh::playSound(myAudioSource.get(), reloadonceSound);
        // Raised before the wait, so the cartridge shows while its clip plays; stock and magazine
        // change only once the clip has ended.
        ++bulletactivator;
        co_await eng::waitGameSeconds(gh::length(anim, clip));
        --ammo;
        ++currentammo;
        if (weaponselector* inv = inventory.get()) inv->UpdateCurrentWeaponAmmo(ammo);
    }
    gh::playSound(myAudioSource.get(), reloadlastSound);
    gh::play(anim, reloadlastAnim);
    co_await eng::waitGameSeconds(gh::length(anim, reloadlastAnim));
    lockForReload(false);
    isreloading = false;
    canaim = true;
}
