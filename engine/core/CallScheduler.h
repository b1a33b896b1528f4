/*
 * Declares the queue that Behaviour's schedule and cancel methods feed and Engine::frame() empties
 * through runDue().
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Name.h"

#include <vector>

namespace eng {

class Object;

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
        // Used only to compare addresses when cancelling or asking; calls go through `owner`,
        // which is checked for null first.
        const Behaviour* ownerPtr;
        Name method;
        double due;
        // 0 for a one-time call, otherwise at least 0.0001 s.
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

} // namespace eng
