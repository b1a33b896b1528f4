#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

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

} // namespace eng
