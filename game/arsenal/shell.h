#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// A spent case: clinks on each collision, moves to its resting layer at the first, and goes after waitTime.
class shell : public eng::Behaviour {
  public:
    float waitTime = 2.f;
    eng::Ref<eng::AudioSource> myAudioSource;
    std::vector<std::shared_ptr<eng::AudioClip>> shellsounds;
    uint32_t desiredmask = 0; // the case moves to the lowest layer of this set (none: it stays)

    void onCreate() override;
    void onContactEnter(const eng::Collision& c) override;
};
