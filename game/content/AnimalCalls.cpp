/*
 * Compares the running flag with last frame's: a change to running sounds the alarm at once, while
 * a game-time timer sets off ordinary calls at random gaps.
 */
#include "game/content/AnimalCalls.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/level/Subtitles.h"
#include "game/wildlife/DeerMovement.h"

bool AnimalCalls::running() const {
    const DeerMovement* move = getComponent<DeerMovement>();
    return move && move->running;
}

void AnimalCalls::onStart() {
    // With the default gaps the first call falls between 1.8 and 18 seconds, so a herd does not
    // start in step.
    next_ = eng::Time::time() + eng::Random::range(minGap * 0.3f, maxGap);
    wasRunning_ = running();
}

void AnimalCalls::onFrame() {
    const bool now = running();
    const bool startled = now && !wasRunning_;
    wasRunning_ = now;
    if (startled) {
        eng::Log::infof("'{}' calls in alarm", object().name());
        if (auto* src = getComponent<eng::AudioSource>(); src && call) src->playOneShot(call, 1.f);
        if (!label.empty()) Subtitles::alarm(label, transform().position());
        // next_ stays as it was, so an ordinary call already due can follow on the next frame.
        return;
    }
    if (!call || eng::Time::time() < next_) return;
    next_ = eng::Time::time() + eng::Random::range(minGap, maxGap);
    if (auto* src = getComponent<eng::AudioSource>()) src->playOneShot(call, 0.8f);
}
