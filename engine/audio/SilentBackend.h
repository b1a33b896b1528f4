#pragma once
#include "engine/audio/AudioBackend.h"

#include <vector>

namespace eng {

/// The backend when no sound device opens: voices are accepted and counted, and nothing is heard.
class SilentBackend : public AudioBackend {
  public:
    const char* name() const override { return "silent"; }
    bool audible() const override { return false; }
    uint32_t start(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                   float offsetSeconds) override;
    void update(uint32_t, const VoiceParams&) override {}
    void setPaused(uint32_t, bool) override {}
    void stop(uint32_t voice) override;
    void setListener(const Vec3&, const Vec3&, const Vec3&, float) override {}
    int voiceCount() const override { return int(voices_.size()); }

  private:
    std::vector<uint32_t> voices_;
    uint32_t next_ = 1;
};

} // namespace eng
