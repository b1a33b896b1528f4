/*
 * Counts the static timeLeft down by frame time and writes it to the clock text. While time
 * remains, onFrame updates the digits, the clock animation and the warning. At zero it holds
 * "00:00", clears sceneStarting on the fade object each frame and waits for its alpha to reach 0.7
 * before setting timeOver.
 */
#include "game/level/Timer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/level/SceneFadeInOut.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

std::string Timer::format(float secondsLeft) {
    secondsLeft = std::max(secondsLeft, 0.f);
    float m = std::floor(secondsLeft / 60.f);
    float s = std::fmod(secondsLeft, 60.f);
    // At 125.4 s, m is 2 and s is 5.4, giving "02:05".
    return fmt::format("{:02}:{:02}", eng::math::roundToIntHalfAway(m), eng::math::roundToIntHalfAway(s));
}

bool Timer::warningShown(float secondsLeft) {
    if (!(secondsLeft > 0.f && secondsLeft < 10.f)) return false;
    // Time runs down, so the upper half of each half second comes first: 9.8 leaves 0.3 and shows
    // the mark, 9.6 leaves 0.1 and hides it.
    return std::fmod(secondsLeft, 0.5f) >= 0.25f;
}

void Timer::showWarning(float secondsLeft) {
    const bool last = secondsLeft > 0.f && secondsLeft < 10.f;
    // The colour is written only when the state changes, so it also returns to normal if timeLeft
    // is raised above 10 s again.
    if (auto* t = txt.get(); t && last != warned_) t->color = last ? warningColour : digitsColour_;
    warned_ = last;
    if (eng::Object* w = warning.get()) {
        const bool on = warningShown(secondsLeft);
        if (w->activeSelf() != on) w->setActive(on);
    }
}

void Timer::onStart() {
    txt = getComponent<eng::Text>();
    // Read before any warning can recolour the digits, as showWarning later restores this value.
    if (auto* t = txt.get()) digitsColour_ = t->color;
    timeOver = false;
    fade_ = scene().findObjectOfType<SceneFadeInOut>(true);
}

void Timer::onFrame() {
    if (timeLeft > 0.f) {
        timeLeft -= eng::Time::deltaTime();
        // The frame that crosses zero shows zero, never a negative minute.
        const float shown = std::max(timeLeft, 0.f);
        min = std::floor(shown / 60.f);
        sec = std::fmod(shown, 60.f);
        if (auto* t = txt.get()) t->text = format(shown);
        if (auto* a = clockAnim.get(); a && timeLeft < 10.f && !a->enabled()) a->setEnabled(true);
        showWarning(shown);
    } else {
        timeLeft = 0.f;
        showWarning(0.f);
        if (auto* t = txt.get()) t->text = "00:00";
        if (auto* f = fade_.get()) {
            f->sceneStarting = false;
            if (f->alpha() >= 0.7f) timeOver = true;
        }
    }
}
