#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// On a one-shot effect: plays one of its sounds, never the first entry, at a slightly varied pitch.
class playrandomsound : public eng::Behaviour {
  public:
    eng::Ref<eng::AudioSource> myaudio;
    std::vector<std::shared_ptr<eng::AudioClip>> Sounds; // at least two: index 0 is never chosen

    void onStart() override;
};
