#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace eng {
struct AudioClip;
}

/// Now and then the animal calls, from its own position, so a player can hear the herd. When it is startled
/// (its DeerMovement starts running) it calls in alarm at once, and the subtitle line names it and its side.
class AnimalCalls : public eng::Behaviour {
  public:
    std::shared_ptr<eng::AudioClip> call;
    std::string label;                 // the species' name on the subtitle line
    float minGap = 6.f, maxGap = 18.f; // game seconds between calls

    void onStart() override;
    void onFrame() override;

  private:
    bool running() const;
    float next_ = 0.f;
    bool wasRunning_ = false; // a runner from the start was never startled
};
