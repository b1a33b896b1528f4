#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Graphic;

/// An on/off switch; a click flips it. Its check graphic shows while it is on.
class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Runs the value-changed handlers when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onPointerClick(const PointerEvent& e) override;
    void refresh(bool groupsAllow) override;

  private:
    bool isOn_ = false;
};

} // namespace eng
