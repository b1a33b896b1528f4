#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Fades, locks or lets pointers through a whole UI subtree at once.
class CanvasGroup : public Behaviour {
  public:
    /// Multiplies the alpha of every graphic below; kept in 0..1.
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    /// False makes every selectable below non-interactable.
    bool interactable = true;
    /// False lets pointers pass through every graphic below.
    bool blocksRaycasts = true;
    /// True stops groups above from affecting this subtree.
    bool ignoreParentGroups = false;

  private:
    float alpha_ = 1.f;
};

} // namespace eng
