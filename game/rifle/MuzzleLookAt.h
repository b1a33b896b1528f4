#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

/// Keeps a muzzle effect facing the player rig's second child.
class MuzzleLookAt : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> lookobj;

    void onStart() override;
    void onFrame() override;
};
