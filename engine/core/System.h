#pragma once

namespace eng {

/// A subsystem the frame loop drives at fixed points of each frame (physics world, renderer, audio, input…).
/// Engine-wide systems live on the Engine; per-scene ones live on their Scene and go with it.
class System {
  public:
    virtual ~System() = default;
    virtual void beginFrame() {}          // 1. input
    virtual void physicsStep(float dt) {} // 2. after the behaviours' onPhysicsStep
    virtual void physicsEvents() {}       // 2. contact hooks, after the step
    virtual void animate(float dt) {}     // 6. animation
    virtual void particles(float dt) {}   // 6. particles
    virtual void audio() {}               // 6. sound
    virtual void render() {}              // 7.
    virtual void gui() {}                 // 8. before the behaviours' onGui
    virtual void endFrame() {}            // 10. after deferred destruction
    virtual void sceneChanged() {}        // a new scene has just been built
};

} // namespace eng
