#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace eng {

class Graphic;

/// Base of the controls: an interactable flag and a target graphic tinted by the pointer's state.
class Selectable : public Behaviour, public PointerHandler {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    /// The gamepad's focus is on it: drawn highlighted, as under the pointer.
    bool padFocused = false;
    /// The graphic tinted by state; null tints the first graphic on this object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// The own flag and every canvas group above allow interaction.
    bool isInteractable() const;
    State state() const;
    bool isPressed() const { return !pressedBy_.empty(); }
    bool isHovered() const { return hovered_ > 0; }

    unsigned pointerEvents() const override { return kEnter | kExit | kDown | kUp | kClick; }
    void onPointerEnter(const PointerEvent& e) override;
    void onPointerExit(const PointerEvent& e) override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onDisable() override;

    /// Called by the UI system before this subtree draws; `groupsAllow` is what the canvas groups above say.
    virtual void refresh(bool groupsAllow);

  protected:
    State stateWith(bool groupsAllow) const;

  private:
    int hovered_ = 0;
    std::vector<int> pressedBy_; // pointer ids holding this down
};

} // namespace eng
