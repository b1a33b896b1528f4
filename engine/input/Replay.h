#pragma once
#include "engine/input/InputEvent.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// One value of the progress store as it stood when a recorded run began.
struct StoredValue {
    std::string key;
    bool text = false;
    int32_t number = 0;
    std::string str;
    friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

/// An input event and the frame (Engine frame count) whose input it belongs to.
struct TimedInputEvent {
    long frame = 0;
    InputEvent event;
    friend bool operator==(const TimedInputEvent&, const TimedInputEvent&) = default;
};

/// The real frame length from this frame on, until the next change.
struct FrameLength {
    long frame = 0;
    float seconds = 0;
    friend bool operator==(const FrameLength&, const FrameLength&) = default;
};

/// Everything a run needs to be played again: how it started (seed, version, settings, store values, screen)
/// and every input event and frame length by frame.
struct Replay {
    std::string version; // the game version that recorded it
    uint64_t seed = 0;
    std::vector<std::pair<std::string, int64_t>> settings; // named run settings, as the game names them
    std::string scene;                                     // the first scene's name
    int32_t width = 0, height = 0;                         // the screen size at the start
    std::vector<StoredValue> store;
    long frames = 0;                     // frames the run lasted
    std::vector<FrameLength> lengths;    // frame numbers strictly increasing
    std::vector<TimedInputEvent> events; // frame numbers never decreasing

    /// The setting of this name, or the fallback.
    int64_t setting(std::string_view name, int64_t fallback = 0) const;
    /// The real length of frame `frame`: the last change at or before it (0 before the first).
    float secondsOf(long frame) const;

    friend bool operator==(const Replay&, const Replay&) = default;
};

} // namespace eng
