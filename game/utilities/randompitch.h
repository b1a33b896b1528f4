#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// Plays its clip once at start at a random pitch, so repeated calls never sound alike.
class randompitch : public eng::Behaviour {
  public:
    eng::Ref<eng::AudioSource> myaudio;
    std::shared_ptr<eng::AudioClip> clip;
    float maxpitch = 0.8f;
    float minpitch = 0.2f;

    void onStart() override;
};
