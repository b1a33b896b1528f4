#pragma once

namespace eng {

/// The clock of the running engine. Game time is scaled; real time is not.
struct TimeState {
    double time = 0;           // scaled seconds since start
    double unscaledTime = 0;   // real seconds since start (frame lengths in headless runs)
    double sceneStartTime = 0; // `time` when the current scene loaded
    float deltaTime = 0;       // scaled length of this frame (the step length during a physics step)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f; // physics step length in game seconds
    float maximumDeltaTime = 1.f / 3.f;
    long frameCount = 0;
    int targetFrameRate = -1; // frames per second the game asks for; -1 leaves it to the platform
    bool inPhysicsStep = false;
};

/// Static access to the running engine's clock.
class Time {
  public:
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    /// Clamped to 0..100; negative or non-finite values are refused.
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    /// Clamped to at least 0.0001 s so a step length of 0 can't stall the loop.
    static void setFixedDeltaTime(float seconds);
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static float timeSinceLevelLoad();
    static long frameCount();
    /// The frame rate the game asks the platform for (a cap on desktop); -1 for none.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static bool inPhysicsStep();
    static TimeState& state();
};

} // namespace eng
