#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace eng {
class AudioSource;
struct AudioClip;
} // namespace eng

/// The blast of an explosion template: a bang at once, then 0.2 s later a push on every body and "Damage" to
/// every collider within the radius; the object goes after 6 s.
class explosionForce : public eng::Behaviour {
  public:
    static constexpr float kBlastDelay = 0.2f;
    static constexpr float kLifetime = 6.f;
    static constexpr float kUpwards = 3.f;

    float radius = 5.f;
    float power = 200.f;
    float damage = 150.f;
    eng::Ref<eng::AudioSource> myaudio;
    std::shared_ptr<eng::AudioClip> explodeSound;

    void onStart() override;

  private:
    eng::Routine blast();
};
