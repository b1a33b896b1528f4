/*
 * Holds the process-wide master volume and pause flag, which belong to no single listener, and
 * signs each listener up with the AudioSystem while it is enabled. Sources read the pause flag
 * themselves when they next sync.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"

#include <cmath>

namespace eng {

namespace {
float g_volume = 1.f;
bool g_paused = false;
[[maybe_unused]] const bool g_tracked = Statics::track(g_volume) && Statics::track(g_paused);
} // namespace

float AudioListener::volume() { return g_volume; }

void AudioListener::setVolume(float v) {
    if (!std::isfinite(v)) {
        Log::errorf("Master volume {} refused; it stays {}", v, g_volume);
        return;
    }
    g_volume = math::clamp01(v);
}

bool AudioListener::paused() { return g_paused; }
void AudioListener::setPaused(bool on) { g_paused = on; }

void AudioListener::onEnable() { AudioSystem::ensure().add(*this); }

void AudioListener::onDisable() {
    // Uses find, so disabling never creates an audio system just to leave it.
    if (auto* sys = AudioSystem::find()) sys->remove(*this);
}

} // namespace eng
