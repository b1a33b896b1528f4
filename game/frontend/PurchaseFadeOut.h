#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

/// On a message text: fades the shown message out towards transparent, then hides it with its colour
/// restored, so showing it again starts from full colour.
class PurchaseFadeOut : public eng::Behaviour {
  public:
    float fadeSpeed = 1.5f; // blend rate per second
    eng::Vec4 temp{1.f};    // the text's colour at start

    void onStart() override;
    void onFrame() override;

  private:
    bool started_ = false;
};
