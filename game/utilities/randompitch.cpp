/*
 * Assigns the clip and a random pitch before playing, and does nothing without a source.
 */
#include "game/utilities/randompitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

void randompitch::onStart() {
    eng::AudioSource* src = myaudio.get();
    if (!src) return;
    src->setClip(clip);
    src->setPitch(eng::Random::range(minpitch, maxpitch));
    src->play();
}
