#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// An ejected shell casing: a clink on every bounce, pitched down in slow motion, and an optional hit effect.
class ShellDrop : public eng::Behaviour {
  public:
    std::vector<std::shared_ptr<eng::AudioClip>> Sounds;
    std::string ParticleHit; // template spawned at each bounce, optional
    eng::Ref<eng::AudioSource> audiosource;

    void onStart() override;
    void onFrame() override;
    void onContactEnter(const eng::Collision& collision) override;
};
