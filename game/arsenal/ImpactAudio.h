#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// Clatter of a loose prop: a collision faster than impactscale plays one of the sounds, never the one just
/// played.
class ImpactAudio : public eng::Behaviour {
  public:
    float impactscale = 0.f; // m/s of relative speed a collision must exceed
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<std::shared_ptr<eng::AudioClip>> impactSounds; // at least two: entry 0 is the last played

    void onCreate() override;
    void onContactEnter(const eng::Collision& c) override;
};
