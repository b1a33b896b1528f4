#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// The menu's backdrop camera: it circles slowly over the hunting grounds, looking at a point on the ground.
class MenuBackdrop : public eng::Behaviour {
  public:
    eng::Vec3 lookAt{0.f, 0.f, 40.f};
    float radius = 150.f, height = 22.f;
    float degreesPerSecond = 2.5f;
    float angle = 200.f; // degrees round the look-at point

    void onFrame() override;
};
