#pragma once
#include "engine/core/Component.h"

#include <memory>

namespace eng {
class Texture;
}

/// A crosshair texture drawn at its own size in the centre of the screen, slightly see-through.
class Crosshair : public eng::Behaviour {
  public:
    std::shared_ptr<eng::Texture> CrosshairImg;

    void onGui() override;
};
