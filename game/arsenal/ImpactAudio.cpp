/*
 * Plays a random clip on a hard enough contact while the source is idle, using the order of the
 * list as its memory.
 */
#include "game/arsenal/ImpactAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"

#include <utility>

void ImpactAudio::onCreate() { myaudio = getComponent<eng::AudioSource>(); }

void ImpactAudio::onContactEnter(const eng::Collision& c) {
    eng::AudioSource* src = myaudio.get();
    if (!src || impactSounds.size() < 2) return;
    if (!(eng::math::magnitude(c.relativeVelocity) > impactscale) || src->isPlaying()) return;
    // The draw starts at 1 to leave out entry 0; with two sounds only entry 1 remains, so they
    // alternate.
    const int n = eng::Random::range(1, int(impactSounds.size()));
    src->setClip(impactSounds[size_t(n)]);
    src->setPitch(eng::Random::range(0.85f, 1.15f));
    src->play();
    std::swap(impactSounds[size_t(n)], impactSounds[0]); // the clip just played sits out the next pick
}
