#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

#include <string>

/// A short text shown over a point in the world (the hit labels), drawn in the GUI pass where the point
/// appears on screen.
class WorldLabel : public eng::Behaviour {
  public:
    std::string text;
    float pixelSize = 26.f;
    eng::Vec4 color{1.f, 0.85f, 0.3f, 1.f};

    void onGui() override;
};
