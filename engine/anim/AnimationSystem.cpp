/*
 * Keeps a scene's enabled Animators and Animations and steps them on each animate() call,
 * Animators first. The visibility test is a single function-local static, shared by the systems of
 * all scenes.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/RefList.h"

#include <algorithm>

namespace eng {

namespace {
std::function<bool(const Object&)>& visibilityTest() {
    static std::function<bool(const Object&)> test;
    return test;
}
} // namespace

void AnimationSystem::add(Animation& a) { addUnique(animations_, a); }
void AnimationSystem::remove(Animation& a) { removeItem(animations_, a); }
void AnimationSystem::add(Animator& a) { addUnique(animators_, a); }
void AnimationSystem::remove(Animator& a) { removeItem(animators_, a); }

void AnimationSystem::setVisibilityTest(std::function<bool(const Object&)> test) {
    visibilityTest() = std::move(test);
}

bool AnimationSystem::visible(const Object& o) {
    auto& test = visibilityTest();
    return !test || test(o);
}

void AnimationSystem::animate(float dt) {
    // Event handlers may enable, disable or destroy animated objects: walk snapshots of weak references.
    animatorWalk_.assign(animators_.begin(), animators_.end());
    for (auto& r : animatorWalk_)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->animate(dt);
    // This snapshot is taken after the Animators ran, so an Animation enabled by their event
    // handlers is stepped in this same call, while one enabled during the walk below waits for the
    // next.
    animationWalk_.assign(animations_.begin(), animations_.end());
    for (auto& r : animationWalk_)
        if (Animation* a = r.get(); a && a->isActiveAndEnabled()) a->animate(dt);
}

} // namespace eng
