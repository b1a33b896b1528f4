#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Statics.h"
#include "game/bot/ScreenTapper.h"

namespace eng {
class Camera;
class Object;
} // namespace eng
class Gun;

/// Plays a level through the real input path, as a player would: it taps the briefing button, turns the
/// look axes onto an animal, zooms, holds its breath and presses "Fire1". In idle mode it only closes the
/// briefing. It looks at the screen's state (camera, scope, rifle readiness) and never moves game objects.
class HuntingBot : public eng::Behaviour {
  public:
    enum class Mode { Off, Hunt, Idle };
    /// Set before the gameplay scene loads; the scene then carries a bot.
    static inline Mode mode = Mode::Off;
    /// Runs through the menu: after a won level below this one the bot presses next level and plays on;
    /// otherwise the run ends. 0 ends it after the first level.
    static inline int untilLevel = 0;

    float aimGain = 0.22f;           // share of the aim error turned per frame
    float fireTolerance = 0.12f;     // degrees off the aim point at which it shoots
    float steadyDegPerSecond = 3.f;  // the view must turn slower than this (game time) for a shot
    float giveUpSeconds = 25.f;      // on one target before trying another
    float vantageAfterSeconds = 6.f; // with no animal in sight this long, it walks towards the nearest one

    void onStart() override;
    void onFrame() override;

  private:
    /// The level is over: print its line, then go on to the next level or end the run.
    void afterOutcome();
    void tapBriefingButton();
    void hunt();
    eng::Object* pickTarget(const eng::Vec3& eye, uint32_t mask);
    bool aimPoint(eng::Object& animal, const eng::Vec3& eye, uint32_t mask, eng::Vec3& out) const;
    void steer(const eng::Camera& cam, const eng::Vec3& point, float mult, float& errorDegrees);
    void releaseControls();
    void toggleZoom();
    bool followTutorial();
    void tapRect(const eng::Object& o);
    void walkToVantage(const eng::Camera& cam, const eng::Vec3& eye, float mult);
    void stopWalking();

    eng::Ref<eng::Object> target_;
    float targetSince_ = 0.f;
    int tapState_ = 0;
    bool breathHeld_ = false;
    bool axesSet_ = false;
    float nextShot_ = 0.f;
    eng::Vec3 lastForward_{0.f};
    bool hadWant_ = false; // the aim direction of the last frame, to turn with a moving aim point
    float lastWantYaw_ = 0.f;
    float lastWantPitch_ = 0.f;
    int outcomeFrames_ = 0;
    // The scope takes a moment to answer: don't toggle it twice (game seconds).
    static constexpr float kZoomPause = 0.25f;
    float zoomPressedAt_ = -100.f;
    bool tutorialLift_ = false;
    bool sliderMoved_ = false;
    long tutorialReadUntil_ = 0; // frames: a new player reads each hint for a moment
    float lastSeen_ = -1.f;      // game time an animal was last in sight; below 0 until play begins
    bool walking_ = false;
    eng::Vec3 walkFrom_{0};
    double startedAt_ = 0; // wall clock, seconds
    bool reported_ = false;
    ScreenTapper tapper_{10};
    int tapWait_ = 0;
    static inline const bool tracked_ = eng::Statics::track(untilLevel);
};
