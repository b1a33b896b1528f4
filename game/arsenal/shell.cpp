/*
 * Schedules its own removal at creation; a contact may move it to another layer and start a sound.
 */
#include "game/arsenal/shell.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

#include <bit>

void shell::onCreate() { scene().destroy(object(), waitTime); }

void shell::onContactEnter(const eng::Collision&) {
    if (desiredmask != 0) {
        // The lowest set bit is the layer number: a mask of 0x300 gives 8.
        const int layer = std::countr_zero(desiredmask);
        if (object().layer() != layer) object().setLayer(layer);
    }
    eng::AudioSource* src = myAudioSource.get();
    if (!src || src->isPlaying() || shellsounds.empty()) return;
    src->setClip(shellsounds[size_t(eng::Random::range(0, int(shellsounds.size())))]);
    src->play();
}
