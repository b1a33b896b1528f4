#pragma once
#include "engine/core/Handle.h"
#include "engine/core/System.h"

#include <functional>
#include <vector>

namespace eng {

class Animation;
class Animator;
class Object;
class Scene;

/// Per-scene: advances and samples every live Animation and Animator in the animation phase, in game time.
class AnimationSystem : public System {
  public:
    explicit AnimationSystem(Scene&) {}

    void animate(float dt) override;

    void add(Animation& a);
    void remove(Animation& a);
    void add(Animator& a);
    void remove(Animator& a);
    size_t animationCount() const { return animations_.size(); }
    size_t animatorCount() const { return animators_.size(); }

    /// How the renderer tells whether an object is on screen; off-screen objects skip sampling unless they
    /// animate off screen. Without a test everything counts as visible.
    static void setVisibilityTest(std::function<bool(const Object&)> test);
    static bool visible(const Object& o);

  private:
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animationWalk_; // snapshots reused frame to frame
    std::vector<Ref<Animator>> animatorWalk_;
};

} // namespace eng
