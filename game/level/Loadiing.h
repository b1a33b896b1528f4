#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <string>

namespace eng {
class Slider;
class Text;
} // namespace eng

/// The loading screen: a timed bar that shows its percentage, asks for an interstitial at 60 % and loads
/// the gameplay scene at 95 %. The bar is timed, not tied to real loading.
class Loadiing : public eng::Behaviour {
  public:
    eng::Ref<eng::Slider> loadSlider; // range 0..1
    eng::Ref<eng::Text> loadTxt;
    float loadTime = 0.64f; // bar per second: the gameplay scene is asked for after about 1.5 s
    bool once = false;
    /// Loading screens that reached 60 % in this run of the game.
    static inline int ldng = 0;

    static constexpr float kAdvertAt = 0.6f;
    static constexpr float kLoadAt = 0.95f;
    static constexpr int kPlacementLoading = 4;
    static constexpr int kPlacementEveryThird = 9;

    /// "37%": the value × 100 rounded to the nearest integer, halves to even.
    static std::string percentText(float value);

    void onStart() override;
    void onFrame() override;

  private:
    bool loadRequested_ = false;
    static inline const bool tracked_ = eng::Statics::track(ldng);
};
