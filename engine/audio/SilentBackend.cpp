/*
 * Hands out rising ids from 1, or 0 for a null clip, and holds each until stop so that voices can
 * be counted.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>

namespace eng {

uint32_t SilentBackend::start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams&, float) {
    if (!clip) return 0;
    voices_.push_back(next_);
    return next_++;
}

void SilentBackend::stop(uint32_t voice) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

} // namespace eng
