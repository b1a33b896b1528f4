#pragma once
#include "engine/core/Component.h"

#include <string>

/// A flying rocket: pushed along its nose every frame, it bursts into its explosion at the first contact and
/// is gone after its lifetime if it meets nothing.
class rocket : public eng::Behaviour {
  public:
    float speed = 100.f; // forward force, newtons along the rocket's own +Z
    std::string explosion;
    float waitTime = 5.f; // seconds

    void onCreate() override;
    void onFrame() override;
    void onContactEnter(const eng::Collision& c) override;

  private:
    bool burst_ = false;
};
