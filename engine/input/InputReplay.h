#pragma once
#include "engine/input/Replay.h"

#include <cstddef>

namespace eng {

class InputState;

/// Plays a recorded run's input back: while attached, the input state takes each frame's events from the
/// replay, in their recorded order, and ignores the devices and scripts. The main loop asks it for the
/// recorded frame lengths.
class InputReplay {
  public:
    explicit InputReplay(Replay replay) : replay_(std::move(replay)) {}
    ~InputReplay();
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    void attach();
    void detach();

    /// Applies every event due at or before frame `frame` (the input state calls this as the frame starts).
    void applyFrame(long frame, InputState& state);
    /// The recorded real length of frame `frame`.
    float frameSeconds(long frame) const { return replay_.secondsOf(frame); }
    /// How many frames the recorded run lasted.
    long frames() const { return replay_.frames; }
    /// Events not yet played.
    size_t pending() const { return replay_.events.size() - next_; }
    const Replay& replay() const { return replay_; }

  private:
    Replay replay_;
    size_t next_ = 0;
};

} // namespace eng
