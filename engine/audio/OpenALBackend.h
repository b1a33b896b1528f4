#pragma once
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace eng {

/// Voices played through an OpenAL Soft device: one source per voice, one buffer per clip.
class OpenALBackend : public AudioBackend {
  public:
    /// Opens a device (the default one when `device` is empty). Null, with a log line, when none opens.
    [[nodiscard]] static std::unique_ptr<OpenALBackend> open(const std::string& device = {});
    ~OpenALBackend() override;

    const char* name() const override { return "OpenAL"; }
    bool audible() const override { return true; }
    uint32_t start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                   float offsetSeconds) override;
    void update(uint32_t voice, const VoiceParams& params) override;
    void setPaused(uint32_t voice, bool paused) override;
    void stop(uint32_t voice) override;
    void setListener(const Vec3& position, const Vec3& forward, const Vec3& up, float gain) override;
    int voiceCount() const override;
    void endFrame() override;

    const std::string& deviceName() const;
    /// Clip buffers held on the device.
    int bufferCount() const;

  private:
    struct Impl;
    explicit OpenALBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
