#pragma once
#include "engine/core/Name.h"
#include "engine/ui/Selectable.h"

namespace eng {

/// An on-screen button holding a named input button ("Fire1", "Jump"...) while a finger is on it.
class TouchButton : public Selectable {
  public:
    Name button;

    bool held() const { return held_; }

    unsigned pointerEvents() const override { return kDown | kUp; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

  private:
    void feed();
    bool held_ = false;
};

} // namespace eng
