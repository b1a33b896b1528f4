#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// Plays a footstep chosen by the tag of the ground under the player, never the same clip twice running.
class HeadController : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName playfootsound{"playfootsound"};
    };

    uint32_t mask = ~(1u << 2); // layers the ground ray hits
    eng::Ref<eng::AudioSource> footaudiosource;
    std::vector<std::shared_ptr<eng::AudioClip>> footnormal, footwood, footmetal, footdirt;

    /// One footstep: picks the clip array by the ground's tag and plays a random clip other than the last.
    void playfootsound();

    /// The clip array for a ground tag, or null for a tag that plays nothing.
    std::vector<std::shared_ptr<eng::AudioClip>>* clipsForTag(const std::string& tag);

    const eng::MethodTable& methods() const override;
};
