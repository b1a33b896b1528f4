#pragma once
#include "engine/core/Component.h"

/// A text placed in the world that turns about the vertical axis to face the player's camera and is
/// destroyed two seconds after it first shows.
class TextLookAt : public eng::Behaviour {
public:
    void DestoryText();
    void onLateFrame() override;
    const eng::MethodTable& methods() const override;
};
