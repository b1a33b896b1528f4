#pragma once
#include "engine/core/Component.h"

namespace eng {

/// Keeps a subtree of on-screen controls invisible and out of the pointers' way until a touch screen is
/// used: a desktop without one never shows them; they appear with the first touch. `shown` starts true
/// where the device is a phone. Needs a CanvasGroup on the same object.
class TouchOnly : public Behaviour {
  public:
    bool shown = kTouchDevice;

#ifdef __ANDROID__
    static constexpr bool kTouchDevice = true;
#else
    static constexpr bool kTouchDevice = false;
#endif

    void onEnable() override;
    void onDisable() override;

  private:
    void check();
    void apply();
    int hook_ = 0;
};

} // namespace eng
