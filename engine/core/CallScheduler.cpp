/*
 * Keeps timed calls and timed destructions in two lists and works them off in runDue(), once per
 * frame. Cancelling only sets a flag, because it may come from a method that runDue() is calling;
 * entries leave the list at the end of the pass. Times are absolute game time, so they stand still
 * while the time scale is 0.
 */
#include "engine/core/CallScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The method is looked up now to report a wrong name early. A negative delay counts as 0, and a
// period of 0 or less makes a one-time call.
void CallScheduler::schedule(Behaviour& owner, Name method, float delay, float period) {
    if (!owner.methods().find(method)) {
        Log::errorf("Trying to schedule method '{}' on '{}': no such method", method.str(),
                    owner.object().name());
        return;
    }
    double now = Engine::get().time().time;
    calls_.push_back(
        {&owner, &owner, method, now + std::max(0.f, delay), period > 0.f ? std::max(period, 0.0001f) : 0.f});
}

void CallScheduler::cancel(const Behaviour& owner, Name method) {
    for (auto& c : calls_)
        if (c.ownerPtr == &owner && c.method == method) c.cancelled = true;
}

void CallScheduler::cancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.ownerPtr == &owner) c.cancelled = true;
}

bool CallScheduler::pending(const Behaviour& owner, Name method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.ownerPtr == &owner && c.method == method && c.owner) return true;
    return false;
}

bool CallScheduler::pending(const Behaviour& owner) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.ownerPtr == &owner && c.owner) return true;
    return false;
}

void CallScheduler::destroyLater(Object& o, float delay) {
    kills_.push_back({&o, Engine::get().time().time + delay});
}

void CallScheduler::runDue() {
    double now = Engine::get().time().time;
    // Calls added by the methods run below wait for the next pass, even with no delay. Entries are
    // reached by index because such an addition can move the vector's storage.
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > now) continue;
        Behaviour* b = calls_[i].owner.get();
        if (!b) {
            calls_[i].cancelled = true;
            continue;
        }
        Name method = calls_[i].method;
        // Settled before the call, so a method can cancel its own repetition. The next time counts
        // from the due time, not from now, which avoids drift: due 1.0, period 0.1, now 1.25 runs
        // once and leaves 1.1, so the backlog goes one call per pass.
        if (calls_[i].period > 0.f)
            calls_[i].due += calls_[i].period;
        else
            calls_[i].cancelled = true;
        if (auto inv = b->methods().find(method)) (*inv)(*b, MsgArg{}); // may push to calls_
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
    for (size_t i = 0; i < kills_.size(); ++i) {
        if (kills_[i].due > now) continue;
        if (Object* o = kills_[i].target.get()) o->scene().destroy(*o);
        kills_[i].target = nullptr;
    }
    // Also drops entries whose object went away before its time.
    kills_.erase(std::remove_if(kills_.begin(), kills_.end(), [](const Kill& k) { return !k.target; }),
                 kills_.end());
}

void CallScheduler::clear() {
    calls_.clear();
    kills_.clear();
}

} // namespace eng
