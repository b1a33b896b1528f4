/*
 * Runs the game: frame() advances the clock and drives systems, scene, scheduled calls and
 * routines in a fixed order. Engine-wide systems outlive scenes, and in each phase they go before
 * the scene's own systems. loadScene() only notes a request, which frame() carries out as its last
 * act, while loadSceneNow() switches on the spot. Everything reaches the one running engine
 * through get().
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>

namespace eng {

namespace {
Engine* g_engine = nullptr;
} // namespace

Engine::Engine() {
    assert(!g_engine && "only one Engine may run at a time");
    // Set before the scene is made, so code run by its construction can already call get().
    g_engine = this;
    scene_ = std::make_unique<Scene>(-1, "Empty");
}

// Objects are destroyed first, while routines, calls and systems still exist for their hooks to
// use. The global pointer is cleared last for the same reason.
Engine::~Engine() {
    scene_->destroyAll();
    routines_.clear();
    calls_.clear();
    scene_.reset();
    systems_.clear();
    g_engine = nullptr;
}

Engine& Engine::get() {
    assert(g_engine && "no Engine is running");
    return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

// A later request before the end of the frame replaces this one.
bool Engine::loadScene(int buildIndex) {
    if (!SceneRegistry::has(buildIndex)) {
        Log::errorf("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return false;
    }
    pendingScene_ = buildIndex;
    return true;
}

bool Engine::loadScene(std::string_view name) {
    int i = SceneRegistry::indexOf(name);
    if (i < 0) {
        Log::errorf("Scene '{}' couldn't be loaded: it is not registered", name);
        return false;
    }
    pendingScene_ = i;
    return true;
}

// The old scene and its objects are gone when this returns, so the caller must hold no references
// into it.
bool Engine::loadSceneNow(int buildIndex) {
    if (!SceneRegistry::has(buildIndex)) {
        Log::errorf("Scene with build index {} couldn't be loaded: it is not registered", buildIndex);
        return false;
    }
    switchScene(buildIndex);
    return true;
}

// Gives an empty, unregistered scene. Unlike a switch, it drops all routines and calls, whoever
// owns them, and sends no sceneChanged().
Scene& Engine::resetScene(std::string name) {
    scene_->destroyAll();
    routines_.clear();
    calls_.clear();
    scene_ = std::make_unique<Scene>(-1, std::move(name));
    time_.sceneStartTime = time_.time;
    physicsAccumulator_ = 0;
    return *scene_;
}

void Engine::switchScene(int buildIndex) {
    // Cleared first, so a load requested while the new scene is being built is kept for the end of
    // a later frame.
    pendingScene_ = -1;
    scene_->destroyAll();
    scene_.reset(); // the old scene's systems go before the new scene's are made
    scene_ = std::make_unique<Scene>(buildIndex, SceneRegistry::nameOf(buildIndex));
    time_.sceneStartTime = time_.time;
    // Game time left over from the old scene must not cause steps in the new one.
    physicsAccumulator_ = 0;
    scene_->beginBuild();
    (*SceneRegistry::builder(buildIndex))(*scene_);
    scene_->endBuild();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->sceneChanged();
}

// Turns frame time into steps of fixed length and carries the rest over: 0.05 s at 0.02 s steps
// gives two steps and leaves 0.01 s for the next frame.
void Engine::physicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    // Enough steps for this frame's game time, which the maximum frame time bounds, so a tiny step length
    // can't run away. Above time scale 1 a frame holds more game time than the unscaled cap.
    const float frameGameTime = std::max(time_.maximumDeltaTime, time_.deltaTime);
    // With 0.25 s of frame time and 0.0625 s steps this is 4 + 1 = 5; the extra step covers the
    // remainder carried over. The step length must be above 0.
    int budget = int(std::ceil(frameGameTime / time_.fixedDeltaTime)) + 1;
    while (physicsAccumulator_ >= time_.fixedDeltaTime && budget-- > 0) {
        float dt = time_.fixedDeltaTime; // a step may change the length; this step keeps its own
        physicsAccumulator_ -= dt;
        time_.inPhysicsStep = true;
        scene_->lists().dispatch(FrameLists::Physics);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->physicsStep(dt);
        for (size_t i = 0; i < scene_->systems().size(); ++i)
            scene_->systems()[i]->physicsStep(dt);
        // Events wait until every system has finished its step, so contact hooks see the completed
        // simulation.
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->physicsEvents();
        for (size_t i = 0; i < scene_->systems().size(); ++i)
            scene_->systems()[i]->physicsEvents();
        routines_.countPhysicsStep();
        routines_.resume(WaitKind::PhysicsStep);
        time_.inPhysicsStep = false;
        // Starts queued during this step are handled before the next step runs.
        scene_->flushStarts();
    }
    if (physicsAccumulator_ >= time_.fixedDeltaTime)
        physicsAccumulator_ = 0; // out of budget: drop the backlog
}

// The frame, in order:
//   1. input  2. physics steps (onPhysicsStep, simulation, contact hooks, step routines)
//   3. onFrame  4. due scheduled calls, then next-frame and timed routines  5. onLateFrame
//   6. animation, particles, sound  7. render  8. GUI pass  9. end-of-frame routines
//   10. deferred destruction, then scene loading
void Engine::frame(float realSeconds) {
    // Not re-entrant: a hook must not call frame() or runFrames().
    assert(!inFrame_);
    inFrame_ = true;
    if (!std::isfinite(realSeconds) || realSeconds < 0.f) realSeconds = 0.f;
    // Only the deltas are capped. With a 0.1 s cap and time scale 2, a 0.5 s stall adds 0.5 to
    // unscaledTime but gives an unscaled delta of 0.1 and moves game time by 0.2.
    time_.unscaledDeltaTime = std::min(realSeconds, time_.maximumDeltaTime);
    time_.unscaledTime += realSeconds;
    time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // These loops go by index and read the size anew each round, so a system appended by a hook is
    // still reached in the same phase.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->beginFrame();
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->beginFrame();
    scene_->flushStarts();

    physicsSteps();

    // Flushed again, as the physics phase may have run no step at all and so no flush of its own.
    scene_->flushStarts();
    scene_->lists().dispatch(FrameLists::Frame);

    calls_.runDue();
    routines_.resume(WaitKind::NextFrame);
    routines_.resume(WaitKind::GameSeconds);
    routines_.resume(WaitKind::RealSeconds);

    scene_->lists().dispatch(FrameLists::Late);

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->animate(time_.deltaTime);
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->animate(time_.deltaTime);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->particles(time_.deltaTime);
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->particles(time_.deltaTime);
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->audio();
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->audio();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->render();
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->render();

    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->gui();
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->gui();
    scene_->lists().dispatch(FrameLists::Gui);

    routines_.resume(WaitKind::EndOfFrame);

    // Destruction waits until the frame's hooks and routines have run; endFrame() then sees the
    // scene without those objects.
    scene_->flushDestroyed();
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i]->endFrame();
    for (size_t i = 0; i < scene_->systems().size(); ++i)
        scene_->systems()[i]->endFrame();
    // Comes last because the loops above walk the current scene, which the switch deletes.
    if (pendingScene_ >= 0) switchScene(pendingScene_);
    inFrame_ = false;
}

void Engine::runFrames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i)
        frame(realSeconds);
}

} // namespace eng
