#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"

#include <string>

namespace eng {
class Animator;
class Object;
class Text;
} // namespace eng
class SceneFadeInOut;

/// The level countdown: shows minutes and seconds, starts the clock animation under 10 s, and at zero fades
/// the screen to black and reports the time as over once the fade is mostly dark.
class Timer : public eng::Behaviour {
  public:
    static inline float timeLeft = 0.f;
    static inline bool timeOver = false;
    eng::Ref<eng::Animator> clockAnim;
    float min = 0.f;
    float sec = 0.f;
    eng::Ref<eng::Text> txt;
    // Optional: a "!" mark beside the clock, blinking twice a second in the last 10 s (with the digits turned
    // `warningColour`), so the warning doesn't rest on the pulse or the colour alone.
    eng::Ref<eng::Object> warning;
    eng::Vec4 warningColour{0.95f, 0.3f, 0.25f, 1.f};

    /// Whether the "!" mark shows at `secondsLeft`: in the last 10 s, on for the first half of each half
    /// second.
    static bool warningShown(float secondsLeft);

    /// "mm:ss" of a remaining time, each part rounded half away from zero ("00:60" at 59.6 s).
    static std::string format(float secondsLeft);

    void onStart() override;
    void onFrame() override;

  private:
    void showWarning(float secondsLeft);
    eng::Ref<SceneFadeInOut> fade_;
    eng::Vec4 digitsColour_{1.f};
    bool warned_ = false;
    static inline const bool tracked_ = eng::Statics::track(timeLeft) && eng::Statics::track(timeOver);
};
