#pragma once
#include "engine/input/Replay.h"

namespace eng {

/// Keeps every event the input state takes in from devices, scripts and the screen, by the frame whose
/// input it becomes, and the real length of every frame. Attach it to the input state for the run, then
/// take the replay.
class InputRecorder {
  public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    /// Starts receiving the input state's events (detaching whatever recorder was there).
    void attach();
    void detach();

    /// The input state hands each event over as it arrives.
    void add(const InputEvent& e) { replay_.events.push_back({nextFrame_, e}); }
    /// Frame `frame` starts reading its input: what arrived until now belongs to it, and so does what the
    /// scripts apply now, before the frame rolls its state.
    void frameStarting(long frame);
    /// Frame `frame` has rolled its input: what arrives from now on belongs to the next frame.
    void frameRolled(long frame) { nextFrame_ = frame + 1; }
    /// The main loop tells the length it is about to give frame `frame`.
    void frameLength(long frame, float seconds);

    /// What was recorded: the events and frame lengths of frames 1..`frames`; the caller fills in the rest.
    Replay& replay() { return replay_; }
    /// Ends the recording at `frames` frames: events for later frames are dropped.
    void finish(long frames);

  private:
    Replay replay_;
    long nextFrame_ = 1;
    int screenW_ = 0, screenH_ = 0;
};

} // namespace eng
