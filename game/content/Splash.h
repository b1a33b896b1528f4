#pragma once
#include "engine/core/Component.h"

/// The start-up scene's title card: shows for a moment of real time, then opens the menu.
class Splash : public eng::Behaviour {
public:
    float seconds = 2.f;

    void onStart() override;

private:
    eng::Routine show();
};
