#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class TextTyper;

/// Lets the player through the briefing: a tap, click or key while the objective types shows all of it at
/// once; once the START button is up, Return or Space presses it (the gamepad's A does, through the pad's
/// focus on the button).
class BriefingSkip : public eng::Behaviour {
  public:
    eng::Ref<TextTyper> typer;

    void onFrame() override;

  private:
    long finishedFrame_ = -1;
    bool started_ = false;
};
