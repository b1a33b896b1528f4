#pragma once
#include "engine/core/Component.h"

/// The start-up scene's title card: shows for a moment of real time, then opens the menu. A key, a click or
/// a tap opens the menu at once.
class Splash : public eng::Behaviour {
  public:
    float seconds = 2.f;

    void onStart() override;
    void onFrame() override;

  private:
    eng::Routine show();
    void leave();
    bool left_ = false;
};
