#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace eng {
struct AudioClip;
}

/// Now and then the animal calls, from its own position, so a player can hear the herd.
class AnimalCalls : public eng::Behaviour {
public:
    std::shared_ptr<eng::AudioClip> call;
    float minGap = 6.f, maxGap = 18.f; // game seconds between calls

    void onStart() override;
    void onFrame() override;

private:
    float next_ = 0.f;
};
