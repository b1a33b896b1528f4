#pragma once
#include "engine/core/Component.h"

/// A text placed in the world that turns about the vertical axis to face the player's camera and is
/// destroyed two seconds after it first shows.
class TextLookAt : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName DestoryText{"DestoryText"};
    };

    void DestoryText();
    void onLateFrame() override;
    const eng::MethodTable& methods() const override;
};
