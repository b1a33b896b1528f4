#pragma once
#include "engine/core/Component.h"

namespace eng {
class Scene;
}

/// Lets the player skip a running cinematic (the bullet camera of the last kill or an action-camera shot)
/// with Space, Return, a click or a tap. The kill, the points and the level's outcome stay as if it had
/// played out; the view is handed back and the time scale returns to 1.
class CinematicSkip : public eng::Behaviour {
  public:
    /// A cinematic is running in the scene.
    static bool running(eng::Scene& s);
    /// Ends every running cinematic of the scene now. False when none was running.
    static bool skip(eng::Scene& s);

    void onFrame() override;

  private:
    static bool skipPressed();
    bool wasRunning_ = false;
};
