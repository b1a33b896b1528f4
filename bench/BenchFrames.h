#pragma once
// Frame timings the benchmarks share: the median CPU time of a run of frames, whole frames timed with the
// renderer's draw counts summed, and the mean, 95th percentile and worst of a set of frame lengths.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

/// Median CPU time of one frame over `frames` frames of `frameSeconds`, in milliseconds; `each` runs before
/// every frame.
template <class F> double medianFrameMs(eng::Engine& engine, float frameSeconds, int frames, F each) {
    std::vector<double> t;
    for (int i = 0; i < frames; ++i) {
        each();
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(frameSeconds);
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

/// Whole frames on the wall clock, with what the renderer drew in them summed.
struct DrawTally {
    double submitMs = 0, draws = 0, triangles = 0;

    /// Runs one frame of `frameSeconds`, drawn to the end; its length in milliseconds.
    double timedFrame(eng::Engine& e, float frameSeconds) {
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(frameSeconds);
        if (auto* r = eng::Renderer::find()) {
            r->finish();
            submitMs += r->stats().submitMs;
            draws += r->stats().drawCalls;
            triangles += double(r->stats().triangles);
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
};

struct FrameFigures {
    double mean = 0, p95 = 0, worst = 0;
};

/// Mean, 95th percentile and worst of frame lengths in milliseconds; all zero for none.
inline FrameFigures frameFigures(std::vector<double> ms) {
    FrameFigures f;
    if (ms.empty()) return f;
    for (double v : ms)
        f.mean += v;
    f.mean /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    f.worst = ms.back();
    return f;
}

} // namespace bench
