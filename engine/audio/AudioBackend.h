#pragma once
#include "engine/core/MathUtil.h"

#include <cstdint>
#include <memory>

namespace eng {

struct AudioClip;

/// How one playing voice sounds this frame.
struct VoiceParams {
    float gain = 1.f;  // 0..1
    float pitch = 1.f; // > 0
    bool loop = false;
    bool spatial = false; // placed at `position`; otherwise straight to the speakers
    Vec3 position{0};     // world position, engine frame
    float minDistance = 1.f;
    float maxDistance = 500.f;
};

/// Where voices are heard. The AudioSystem keeps every playhead itself, so game logic never depends on
/// what a backend does; a backend only makes the sound (or, when silent, nothing).
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Whether anything reaches the speakers.
    virtual bool audible() const = 0;
    /// Starts a voice at `offsetSeconds` into the clip. 0 when it couldn't; the caller still keeps time.
    virtual uint32_t start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                           float offsetSeconds) = 0;
    virtual void update(uint32_t voice, const VoiceParams& params) = 0;
    virtual void setPaused(uint32_t voice, bool paused) = 0;
    virtual void stop(uint32_t voice) = 0;
    /// The listener's pose (engine frame) and the master gain 0..1.
    virtual void setListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain) = 0;
    /// Voices started and not yet stopped.
    virtual int voiceCount() const = 0;
    /// Housekeeping once a frame, after every voice was updated.
    virtual void endFrame() {}
};

} // namespace eng
