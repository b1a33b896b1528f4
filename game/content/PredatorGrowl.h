#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace eng {
struct AudioClip;
}

/// A predator's voice, from its own position: a low growl now and then, and a snarl the moment it turns on
/// the player and with every attack. Reads the Enemy or EnemyOrg on its object.
class PredatorGrowl : public eng::Behaviour {
  public:
    std::shared_ptr<eng::AudioClip> growl, snarl;
    float minGap = 5.f, maxGap = 12.f; // game seconds between growls
    std::string species;               // named in the subtitle line

    void onStart() override;
    void onFrame() override;

  private:
    void say(const std::shared_ptr<eng::AudioClip>& clip);
    float next_ = 0.f;
    bool turned_ = false;
    int attacks_ = 0;
};
