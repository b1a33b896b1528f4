#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

/// Makes the weapon holder lag behind fast turns of the look.
class gunsway : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> root; // whose turning is followed
    float speed = 3.f;
    float x = 0.f, y = 0.f;
    float oldX = 0.f, oldY = 0.f;

    void onStart() override;
    void onPhysicsStep() override;
};
