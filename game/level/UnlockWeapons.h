#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace eng {
class Object;
}

/// On a rifle panel's lock button (the panel is named with the rifle's number): once the rifle is owned the
/// lock stops drawing and the panel's select button can be pressed.
class UnlockWeapons : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> select; // carries the panel's select button

    void onFrame() override;

  private:
    std::string logged_; // the ownership last written to the log
};
