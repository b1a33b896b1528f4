/*
 * Drives coroutines by polling: a co_await records its wait in the entry's shared RoutineWait, and
 * resume runs the entries of the given kind that are due. run continues the innermost coroutine,
 * and kill ends an entry by destroying its root frame. Stopped entries stay in the list until an
 * outermost resume compacts it, so indices hold while routines start or stop others.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineWait* w = h.promise().wait;
    Engine& e = Engine::get();
    w->current = h;
    w->kind = kind;
    // For a physics wait this holds the step count, not a frame: begun at step 7, it is due once
    // the count reaches 8.
    w->frame = kind == WaitKind::PhysicsStep ? e.routines().physicsStepCount() : e.time().frameCount;
    double s = seconds;
    if (std::isnan(s)) {
        // A NaN wait would never end; it waits for the next frame instead.
        Log::errorf("Routine wait of nan seconds; waiting for the next frame instead");
        // The wake time is then already reached, and the frame test in resume alone holds the
        // routine back.
        s = 0;
    }
    if (kind == WaitKind::GameSeconds) w->until = e.time().time + s;
    if (kind == WaitKind::RealSeconds) w->until = e.time().unscaledTime + s;
}

RoutineRunner::~RoutineRunner() { clear(); }

RoutineId RoutineRunner::start(Behaviour& owner, Routine r, std::string name) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = &owner;
    e->ownerPtr = &owner;
    e->name = std::move(name);
    e->root = r.release();
    // Must be set before the first run, because the first wait writes through this pointer.
    e->root.promise().wait = &e->wait;
    e->wait.current = e->root;
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    RoutineId id = ref.id;
    run(ref); // a routine runs at once up to its first wait
    return id;
}

void RoutineRunner::run(Entry& e) {
    if (e.stopped || e.running) return;
    e.running = true;
    ++depth_;
    e.wait.kind = WaitKind::None;
    e.wait.current.resume();
    --depth_;
    e.running = false;
    if (e.root.done() || e.stopped) kill(e);
}

void RoutineRunner::kill(Entry& e) {
    e.stopped = true;
    if (e.running) return; // destroyed once it suspends
    if (e.root) {
        auto h = e.root;
        // Emptied before destroy, so a destructor in the frame that stops this routine again finds
        // nothing left to free.
        e.root = {};
        h.destroy();
    }
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) kill(*e);
}

void RoutineRunner::stop(const Behaviour& owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->ownerPtr == &owner && e->name == name && !e->stopped) kill(*e);
}

void RoutineRunner::stopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e->ownerPtr == &owner && !e->stopped) kill(*e);
}

bool RoutineRunner::running(RoutineId id) const {
    for (auto& e : entries_)
        if (e->id == id) return !e->stopped;
    return false;
}

size_t RoutineRunner::count() const {
    size_t n = 0;
    for (auto& e : entries_)
        n += e->stopped ? 0 : 1;
    return n;
}

void RoutineRunner::resume(WaitKind kind) {
    const TimeState& t = Engine::get().time();
    // Routines started during this pass lie beyond n and wait for a later one; entries are held by
    // pointer, so e stays put if the vector grows.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.wait.kind != kind) continue;
        if (!e.owner) { // owner gone without telling us
            kill(e);
            continue;
        }
        bool due = false;
        switch (kind) {
        case WaitKind::NextFrame:
            due = t.frameCount > e.wait.frame;
            break;
        case WaitKind::GameSeconds:
            // A wait of 0.5 begun at time 10 in frame 100 runs in the first pass from frame 101 on
            // that finds the time at 10.5 or more.
            due = t.frameCount > e.wait.frame && t.time >= e.wait.until;
            break;
        case WaitKind::RealSeconds:
            due = t.frameCount > e.wait.frame && t.unscaledTime >= e.wait.until;
            break;
        case WaitKind::EndOfFrame:
            due = true;
            break;
        case WaitKind::PhysicsStep:
            due = steps_ > e.wait.frame;
            break;
        case WaitKind::None:
            break;
        }
        if (due) run(e);
    }
    // A nested pass must not compact, since an enclosing one may still be walking by index.
    if (depth_ == 0) compact();
}

void RoutineRunner::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; }),
                   entries_.end());
}

// A bare handle does not free its coroutine, so entries are killed before the list is emptied.
void RoutineRunner::clear() {
    for (auto& e : entries_)
        kill(*e);
    entries_.clear();
}

} // namespace eng
