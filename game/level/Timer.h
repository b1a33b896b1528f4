#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <string>

namespace eng {
class Animator;
class Text;
}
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

    /// "mm:ss" of a remaining time, each part rounded half away from zero ("00:60" at 59.6 s).
    static std::string format(float secondsLeft);

    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<SceneFadeInOut> fade_;
    static inline const bool tracked_ = eng::Statics::track(timeLeft) && eng::Statics::track(timeOver);
};
