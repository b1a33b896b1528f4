#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Text;
}

/// A settings control for the kill-cam choice: each press moves to the next choice, stores it, applies it to
/// the running scene and shows it on its label. It works on any panel (pause, settings).
class KillCamSelector : public eng::Behaviour {
  public:
    eng::Ref<eng::Text> label;

    void Next();
    void onStart() override;

  private:
    void refresh();
};
