#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace eng {
class Scene;
}
class Ovik_ActionCamera;

/// Lets the player skip a running cinematic (the bullet camera of the last kill or an action-camera shot)
/// with Space, Return, a click or a tap. The kill, the points and the level's outcome stay as if it had
/// played out; the view is handed back and the time scale returns to 1.
class CinematicSkip : public eng::Behaviour {
  public:
    /// A cinematic is running in the scene.
    static bool running(eng::Scene& s);
    /// Ends every running cinematic of the scene now. False when none was running.
    static bool skip(eng::Scene& s);

    void onStart() override;
    void onFrame() override;

  private:
    static bool bulletCinematicRunning();
    static bool filming(Ovik_ActionCamera* a);
    static bool skipPressed();
    // The scene's action cameras, found once: a scan of every object each frame cost a third of a busy frame.
    std::vector<eng::Ref<Ovik_ActionCamera>> actionCameras_;
    bool wasRunning_ = false;
};
