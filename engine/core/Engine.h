#pragma once
#include "engine/core/CallScheduler.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// The engine: clock, running scene, systems, routines and the frame loop.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. Asserts when there is none.
    static Engine& get();
    static bool exists();

    TimeState& time() { return time_; }
    Scene& scene() { return *scene_; }
    RoutineRunner& routines() { return routines_; }
    CallScheduler& calls() { return calls_; }

    /// Engine-wide systems, driven before the scene's own.
    template <class T> T& addSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T> T* findSystem() const {
        for (auto& s : systems_)
            if (auto p = dynamic_cast<T*>(s.get())) return p;
        return nullptr;
    }

    /// Loads at the end of the frame. False (with a log line) for an unknown scene.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    /// Loads at once; for start-up and tests, never from inside a hook.
    bool loadSceneNow(int buildIndex);
    /// Replaces the running scene with an empty one of this name, for tests.
    Scene& resetScene(std::string name = "Test");
    int pendingScene() const { return pendingScene_; }

    /// One frame of `realSeconds` of wall time, in the order written below.
    void frame(float realSeconds);
    void runFrames(int count, float realSeconds);

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

  private:
    void physicsSteps();
    void switchScene(int buildIndex);

    TimeState time_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<System>> systems_;
    RoutineRunner routines_;
    CallScheduler calls_;
    double physicsAccumulator_ = 0;
    int pendingScene_ = -1;
    bool quit_ = false;
    bool inFrame_ = false;
};

} // namespace eng
