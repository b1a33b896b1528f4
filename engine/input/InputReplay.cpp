/*
 * Feeds recorded events back through a cursor that only moves forward, so each is applied once and
 * a skipped frame number leaves none behind.
 */
#include "engine/input/InputReplay.h"

#include "engine/input/InputState.h"

namespace eng {

InputReplay::~InputReplay() { detach(); }

void InputReplay::attach() { InputState::get().setReplay(this); }

void InputReplay::detach() {
    if (InputState::get().replay() == this) InputState::get().setReplay(nullptr);
}

void InputReplay::applyFrame(long frame, InputState& state) {
    const auto& ev = replay_.events;
    while (next_ < ev.size() && ev[next_].frame <= frame)
        state.apply(ev[next_++].event);
}

} // namespace eng
