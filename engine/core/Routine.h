#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

namespace eng {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep };

/// What a running routine is waiting for; shared by a routine and the routines it awaits.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                // game or real time to wake at
    long frame = 0;                  // frame in which the wait began
    std::coroutine_handle<> current; // innermost suspended coroutine
};

/// A cooperative routine: a C++20 coroutine that awaits game time, real time, frames or physics steps.
/// Start it with Behaviour::startRoutine; a routine may also `co_await` another routine.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.wait) p.wait->current = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() { reset(); }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    bool valid() const { return bool(h_); }

    // Awaiting a routine runs it inside the caller until it finishes.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        h_.promise().wait = parent.promise().wait;
        h_.promise().continuation = parent;
        h_.promise().wait->current = h_;
        h_.promise().wait->kind = WaitKind::None;
        return h_;
    }
    void await_resume() const noexcept {}

  private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time (frozen while the time scale is 0).
inline WaitAwaiter waitGameSeconds(double seconds) { return {WaitKind::GameSeconds, seconds}; }
/// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame}; }
inline WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep}; }

} // namespace eng
