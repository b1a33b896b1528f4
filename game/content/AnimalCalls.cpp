#include "game/content/AnimalCalls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

void AnimalCalls::onStart() { next_ = eng::Time::time() + eng::Random::range(minGap * 0.3f, maxGap); }

void AnimalCalls::onFrame() {
    if (!call || eng::Time::time() < next_) return;
    next_ = eng::Time::time() + eng::Random::range(minGap, maxGap);
    if (auto* src = getComponent<eng::AudioSource>()) src->playOneShot(call, 0.8f);
}
