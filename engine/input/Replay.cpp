/*
 * Looks up a recorded run's settings by name and its frame lengths by frame.
 */
#include "engine/input/Replay.h"

#include <algorithm>

namespace eng {

int64_t Replay::setting(std::string_view name, int64_t fallback) const {
    for (const auto& [n, v] : settings)
        if (n == name) return v;
    return fallback;
}

float Replay::secondsOf(long frame) const {
    // Finds the first change after the frame; with changes at 0 and 10, frame 9 uses the first.
    auto it = std::upper_bound(lengths.begin(), lengths.end(), frame,
                               [](long f, const FrameLength& l) { return f < l.frame; });
    return it == lengths.begin() ? 0.f : std::prev(it)->seconds;
}

} // namespace eng
