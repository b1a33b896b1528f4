#pragma once
#include "engine/core/Component.h"

#include <string>

/// The grenade launcher's slug: it bursts into its explosion at the first contact; a slug that meets nothing
/// is removed after its lifetime without exploding.
class grenadierSlug : public eng::Behaviour {
  public:
    std::string explosion;
    float waitTime = 5.f; // seconds

    void onCreate() override;
    void onContactEnter(const eng::Collision& c) override;

  private:
    bool burst_ = false;
};
