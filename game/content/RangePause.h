#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Object;
}

/// The weapon range's pause: Escape (or the back key) opens its panel and stops time; "Resume" closes it,
/// "Home" goes back to the menu.
class RangePause : public eng::Behaviour {
  public:
    eng::Ref<eng::Object> panel;
    bool paused() const { return paused_; }

    void Resume();
    void Home();

    void onStart() override;
    void onFrame() override;

  private:
    bool paused_ = false;
};
