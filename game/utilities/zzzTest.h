#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MethodName.h"

namespace eng {
class Object;
}

/// Rides on its target and turns about its own vertical axis (a sweeping beacon); can also orbit it.
class zzzTest : public eng::Behaviour {
  public:
    struct Calls {
        static inline const eng::MethodName RotateAroundTarget{"RotateAroundTarget"};
    };
    eng::Ref<eng::Object> Target;
    float Speed = 0.f; // degrees per game second

    /// One orbit step about the world vertical through the target, then a turn to face it.
    void RotateAroundTarget();
    void onFrame() override;
    const eng::MethodTable& methods() const override;
};
