/*
 * Picks and plays a clip once at start; without an audio source it does nothing.
 */
#include "game/arsenal/playrandomsound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

void playrandomsound::onStart() {
    myaudio = getComponent<eng::AudioSource>();
    eng::AudioSource* src = myaudio.get();
    if (!src) return;
    // With fewer than two clips the draw below would have no index to choose from.
    if (Sounds.size() < 2) {
        eng::Log::warningf("playrandomsound on {}: needs two sounds or more, has {}", object().name(),
                           Sounds.size());
        return;
    }
    // Three clips give index 1 or 2.
    const int n = eng::Random::range(1, int(Sounds.size()));
    src->setClip(Sounds[size_t(n)]);
    src->setPitch(0.9f + 0.1f * eng::Random::value());
    src->play();
}
