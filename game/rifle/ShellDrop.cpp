/*
 * Gives a dropped shell a random sound and a hit effect on each contact, the effect at the shell's
 * own position. Without a source or sounds it stays silent but still spawns the effect.
 */
#include "game/rifle/ShellDrop.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <algorithm>

void ShellDrop::onStart() {
    auto* src = getComponent<eng::AudioSource>();
    audiosource = src && !Sounds.empty() ? src : nullptr;
}

void ShellDrop::onFrame() {
    // The pitch follows slow motion down to a floor: a time scale of 0.7 gives 0.7, while 0.2
    // gives 0.5.
    if (eng::AudioSource* src = audiosource.get(); src && !Sounds.empty())
        src->setPitch(std::max(eng::Time::timeScale(), 0.5f));
}

void ShellDrop::onContactEnter(const eng::Collision&) {
    if (eng::AudioSource* src = audiosource.get(); src && !Sounds.empty())
        src->playOneShot(Sounds[size_t(eng::Random::range(0, int(Sounds.size())))]);
    if (!ParticleHit.empty()) {
        eng::Transform& t = transform();
        if (eng::Object* fx = eng::Templates::spawn(ParticleHit, t.position(), t.rotation()))
            scene().destroy(*fx, 3.f);
    }
}
