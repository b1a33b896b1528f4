#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"

#include <vector>

namespace eng {
class Camera;
class Object;
} // namespace eng

/// The bullet camera, on the special bullet's child 2 with the fly-by clip: answers the clip's events
/// "unparent1", "unparent" and "stop", and once released near the target re-frames the follow camera and
/// shows the on-screen controls again. While it films it takes the screen over from the cameras below it, and
/// hands it back once the cinematic is over and there is no dead body left to follow. The on-screen touch
/// buttons and the radar are off while it films; when it stops with animals still left (the shot missed),
/// the in-play overlay comes back with them.
class camerSlowMo : public eng::Behaviour {
  public:
    /// The names this class answers (its method table); use them at every send and schedule.
    struct Calls {
        static inline const eng::MethodName unparent1{"unparent1"};
        static inline const eng::MethodName unparent{"unparent"};
        static inline const eng::MethodName stop{"stop"};
        static inline const eng::MethodName camerashakedelay1{"camerashakedelay1"};
        static inline const eng::MethodName CanvasEnable{"CanvasEnable"};
        static inline const eng::MethodName Delay1{"Delay1"};
        static inline const eng::MethodName Delay{"Delay"};
    };

    static inline eng::Ref<eng::Object> cam;    // the bullet camera object (this object)
    static inline bool firstbool = false;       // release bulletpart1
    static inline bool secondbool = false;      // release bulletpart2
    static inline bool camerashakebool = false; // the camera was released: re-frame and show the controls
    /// The last kill went through the bullet camera (the run summary reads it).
    static inline bool cinematicPlayed = false;

    /// Object holding the on-screen controls; its first child's first child carries their canvas group.
    static constexpr const char* kTouchRigName = "TouchControls";
    /// Follow distance and height once the camera is released.
    static constexpr float kFollowDistance = 5.f, kFollowHeight = 10.f;

    /// Clip event: release bulletpart1.
    void unparent1();
    /// Clip event: release bulletpart2.
    void unparent();
    /// Clip event: the end of the cinematic.
    void stop();
    /// Sets the follow camera to distance 5 and height 10, and shows the controls 0.5 s later.
    void camerashakedelay1();
    /// Shows the on-screen controls again (canvas group alpha 1).
    void CanvasEnable();
    /// Follow-ups of "stop" when the bullet is already gone: 0.2 s later Delay.
    void Delay1();
    /// Time back to 1.
    void Delay();
    /// Detaches the bullet camera into the world, keeping its pose, and marks it released.
    static void uni();

    /// Time has been handed back to normal: the camera films while a dead body is there, then hands back.
    void endCinematic();
    /// Gives the screen back to the cameras it took it from, and stops filming.
    void handBack();
    bool filming() const;
    /// Writes the time scale to the log when it differs from the last one written, with what set it.
    static void noteTimeScale(const char* cause);
    /// A new shot: the next note is written whatever its value.
    static void resetTimeScaleNotes();

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    const eng::MethodTable& methods() const override;

  private:
    void coverCameras();
    void restoreCovered();
    void hideOverlays();
    void restoreOverlays();

    eng::Ref<eng::Camera> filming_;
    std::vector<eng::Ref<eng::Camera>> covered_;
    eng::Ref<eng::Object> touchRig_;
    std::vector<eng::Ref<eng::Behaviour>> hiddenOverlays_; // touch canvas and radar, off while it films
    double releasedAt_ = -1.0;                             // game time this camera first saw the release
    bool over_ = false;
    bool handedBack_ = false;
    bool touchSearched_ = false;
    static inline float noted_ = -1.f;
    static inline const bool tracked_ =
        eng::Statics::track(cam) && eng::Statics::track(firstbool) && eng::Statics::track(secondbool) &&
        eng::Statics::track(camerashakebool) && eng::Statics::track(cinematicPlayed);
};
