#pragma once
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// Cooperative routines of every behaviour, resumed at the frame points their waits name.
class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineId start(Behaviour& owner, Routine r, std::string name);
    void stop(RoutineId id);
    void stop(const Behaviour& owner, const std::string& name);
    void stopAll(const Behaviour& owner);
    bool running(RoutineId id) const;
    /// Resumes every routine whose wait of this kind is over.
    void resume(WaitKind kind);
    void clear();
    size_t count() const;
    long physicsStepCount() const { return steps_; }
    void countPhysicsStep() { ++steps_; }

private:
    struct Entry {
        RoutineId id;
        Ref<Behaviour> owner;
        const Behaviour* ownerPtr;
        std::string name;
        Routine::Handle root;
        RoutineWait wait;
        bool running = false;
        bool stopped = false;
    };
    void run(Entry& e);
    void kill(Entry& e);
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    long steps_ = 0;
    int depth_ = 0;
};

/// Calls by method name after a delay in game time, and delayed destruction.
class CallScheduler {
public:
    void schedule(Behaviour& owner, Name method, float delay, float period);
    void cancel(const Behaviour& owner, Name method);
    void cancelAll(const Behaviour& owner);
    bool pending(const Behaviour& owner, Name method) const;
    bool pending(const Behaviour& owner) const;
    void destroyLater(Object& o, float delay);
    void runDue();
    void clear();

private:
    struct Call {
        Ref<Behaviour> owner;
        const Behaviour* ownerPtr;
        Name method;
        double due;
        float period;
        bool cancelled = false;
    };
    struct Kill {
        Ref<Object> target;
        double due;
    };
    std::vector<Call> calls_;
    std::vector<Kill> kills_;
};

using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(Object& root)>;

/// Scenes by build index and name. Process-wide: content registers them once.
class SceneRegistry {
public:
    static void add(int buildIndex, std::string name, SceneBuilder builder);
    static bool has(int buildIndex);
    static int indexOf(std::string_view name); // -1 when unknown
    static std::string nameOf(int buildIndex);
    static const SceneBuilder* builder(int buildIndex);
    static int count();
};

/// Templates ("prefabs") by name. Process-wide: content registers them once.
class Templates {
public:
    static void add(std::string name, TemplateBuilder builder);
    static bool has(std::string_view name);
    /// Builds "<name>(Clone)" in the running scene at a pose, optionally under a parent, and wakes it.
    /// Returns null (and logs) for an unknown name.
    static Object* spawn(std::string_view name, const Vec3& position = Vec3(0), const Quat& rotation = Quat(1, 0, 0, 0),
                         Object* parent = nullptr);
};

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
