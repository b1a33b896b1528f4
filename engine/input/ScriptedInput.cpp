/*
 * Lets scripts feed input by queueing changes on InputState for a given frame. Most methods check
 * their arguments at once, work out the frame, and queue a lambda that makes the change on the
 * state later. The lambdas capture by value because they run after the call has returned. Anything
 * that depends on the current state, such as the pointer's position, is read inside the lambda.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

#include <cmath>

namespace eng {

namespace {

InputState& state() { return InputState::get(); }

// "Now" is the next frame: the running one has already read its input.
long resolve(long frame) { return frame != ScriptedInput::kNow ? frame : state().frame() + 1; }

// The frame is fixed when the script calls, not when the change runs.
template <class F> void at(long frame, F&& change) { state().queue(resolve(frame), std::forward<F>(change)); }

// Logs the refusal, so callers just return.
bool validKey(Key k) {
    if (k == Key::None || int(k) >= kKeyCount) {
        Log::errorf("Scripted input: key {} is not a key", int(k));
        return false;
    }
    return true;
}

// Callers drop a vector that fails this without a log line.
bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

void ScriptedInput::pressKey(Key k, long frame) {
    if (!validKey(k)) return;
    // Resolved once, so both changes count from the same frame: with kNow during frame 10 the key
    // goes down at 11 and up at 12. Adding 1 to kNow itself would give frame 0.
    long f = resolve(frame);
    state().queue(f, [k](InputState& s) { s.keyEvent(k, true); });
    state().queue(f + 1, [k](InputState& s) { s.keyEvent(k, false); });
}

// Queues no release; the key needs a later `releaseKey` or `clear`.
void ScriptedInput::holdKey(Key k, long frame) {
    if (validKey(k)) at(frame, [k](InputState& s) { s.keyEvent(k, true); });
}

void ScriptedInput::releaseKey(Key k, long frame) {
    if (validKey(k)) at(frame, [k](InputState& s) { s.keyEvent(k, false); });
}

void ScriptedInput::pressButton(Name b, long frame) {
    long f = resolve(frame);
    state().queue(f, [b](InputState& s) { s.scriptedButton(b, true); });
    state().queue(f + 1, [b](InputState& s) { s.scriptedButton(b, false); });
}

void ScriptedInput::holdButton(Name b, long frame) {
    at(frame, [b](InputState& s) { s.scriptedButton(b, true); });
}

void ScriptedInput::releaseButton(Name b, long frame) {
    at(frame, [b](InputState& s) { s.scriptedButton(b, false); });
}

void ScriptedInput::setAxis(Name a, float value, long frame) {
    // Only NaN and infinities are refused; a finite value isn't clamped.
    if (!std::isfinite(value)) {
        Log::errorf("Scripted input: axis '{}' value {} refused", a.str(), value);
        return;
    }
    at(frame, [a, value](InputState& s) { s.setAxisOverride(a, value); });
}

void ScriptedInput::clearAxis(Name a, long frame) {
    at(frame, [a](InputState& s) { s.clearAxisOverride(a); });
}

void ScriptedInput::moveMouse(const Vec2& delta, long frame) {
    if (!finite(delta)) return;
    // The position is read when the change runs, so the movement starts from wherever the pointer
    // is by then.
    at(frame, [delta](InputState& s) { s.mouseMoved(s.mousePosition() + delta, delta); });
}

void ScriptedInput::setMousePosition(const Vec2& position, long frame) {
    if (!finite(position)) return;
    // The movement is derived from the target: from (100, 50) to (130, 40) it is (30, -10).
    at(frame, [position](InputState& s) { s.mouseMoved(position, position - s.mousePosition()); });
}

void ScriptedInput::scrollWheel(float notches, long frame) {
    at(frame, [notches](InputState& s) { s.mouseWheel(notches); });
}

void ScriptedInput::touchDown(int id, const Vec2& position, long frame) {
    if (!finite(position)) return;
    at(frame, [id, position](InputState& s) { s.fingerDown(id, position); });
}

void ScriptedInput::touchMove(int id, const Vec2& position, long frame) {
    if (!finite(position)) return;
    at(frame, [id, position](InputState& s) { s.fingerMoved(id, position); });
}

void ScriptedInput::touchRest(int id, long frame) {
    // Moving a finger to where the last frame saw it makes it Stationary again.
    at(frame, [id](InputState& s) {
        // Looked up when the change runs; an id with no touch then does nothing.
        for (const Touch& t : s.touches())
            if (t.fingerId == id) s.fingerMoved(id, t.position);
    });
}

void ScriptedInput::touchLift(int id, long frame) {
    at(frame, [id](InputState& s) { s.fingerUp(id, false); });
}

// Differs from `touchLift` only in the flag, which marks the touch as cancelled.
void ScriptedInput::touchCancel(int id, long frame) {
    at(frame, [id](InputState& s) { s.fingerUp(id, true); });
}

void ScriptedInput::setFocus(bool focused, long frame) {
    // Goes through InputSystem and not the state it is handed, so it takes the same path as a real
    // focus change.
    at(frame, [focused](InputState&) { InputSystem::focusChanged(focused); });
}

// A press counts as two, since its down and its up are queued separately.
size_t ScriptedInput::pending() { return state().queued(); }

void ScriptedInput::clear() { state().clearScripted(); }

} // namespace eng
