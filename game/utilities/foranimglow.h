#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MethodName.h"

namespace eng {
class Animator;
class UIImage;
}

/// A glow that an animation blinks through two events: one lights the image on this object, the other
/// puts out the chosen image.
class foranimglow : public eng::Behaviour {
  public:
    struct Calls {
        static inline const eng::MethodName opag11{"opag11"}, opag{"opag"};
    };
    eng::Ref<eng::UIImage> oooteri;
    eng::Ref<eng::Animator> annni; // kept for the scene; no effect

    void opag11();
    void opag();
    const eng::MethodTable& methods() const override;
};
