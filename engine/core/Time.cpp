/*
 * Reads and adjusts the clock held by the running engine, so each call here needs Engine::get() to
 * work. The setters refuse non-finite input and clamp the rest, which keeps bad numbers out of the
 * frame loop's arithmetic.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

TimeState& Time::state() { return Engine::get().time(); }
float Time::time() { return float(state().time); }
float Time::unscaledTime() { return float(state().unscaledTime); }
// Code shared by frame and physics hooks can call this in both: during a step it gives the fixed
// step length.
float Time::deltaTime() { return state().inPhysicsStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float s) {
    if (!std::isfinite(s) || s < 0.f) {
        Log::errorf("Time scale {} refused; it stays {}", s, state().timeScale);
        return;
    }
    state().timeScale = std::min(s, 100.f);
}
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Step length {} refused; it stays {}", s, state().fixedDeltaTime);
        return;
    }
    // Zero and negative lengths are raised rather than refused: -1 becomes 0.0001.
    state().fixedDeltaTime = std::max(s, 0.0001f);
}
float Time::maximumDeltaTime() { return state().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) {
    if (!std::isfinite(s)) {
        Log::errorf("Maximum frame time {} refused; it stays {}", s, state().maximumDeltaTime);
        return;
    }
    state().maximumDeltaTime = std::max(s, 0.0001f);
}
// Subtracts in double before narrowing, so small differences survive a long session.
float Time::timeSinceLevelLoad() { return float(state().time - state().sceneStartTime); }
long Time::frameCount() { return state().frameCount; }
int Time::targetFrameRate() { return state().targetFrameRate; }
// 0 or less means no request and is stored as -1; 5000 becomes 1000.
void Time::setTargetFrameRate(int fps) { state().targetFrameRate = fps > 0 ? std::min(fps, 1000) : -1; }
bool Time::inPhysicsStep() { return state().inPhysicsStep; }

} // namespace eng
