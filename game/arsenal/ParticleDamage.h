#pragma once
#include "engine/core/Component.h"

/// On a particle system: every particle that hits an object sends it (and its parents) "Damage".
class ParticleDamage : public eng::Behaviour {
  public:
    float damage = 10.f;
    void onParticleHit(eng::Object& other) override;
};
