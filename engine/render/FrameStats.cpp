/*
 * Records each frame's time and load and reports them as one text line. addFrame appends the time
 * and raises the maxima; the figures are worked out from those totals when asked for. The times of
 * the whole run are kept because a percentile has to rank them all.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <sys/resource.h>

namespace eng {

void FrameStats::addFrame(double frameMs, int drawCalls, long triangles, int cameras) {
    if (!std::isfinite(frameMs) || frameMs < 0) frameMs = 0;
    // Tested before this frame joins the sum, so the frame that crosses the settling time is not
    // counted itself.
    if (elapsedMs_ >= kSettleSeconds * 1000.0 && frameMs >= kHitchMs) ++hitches_;
    elapsedMs_ += frameMs;
    frameMs_.push_back(frameMs);
    drawCallsMax_ = std::max(drawCallsMax_, drawCalls);
    trianglesMax_ = std::max(trianglesMax_, triangles);
    camerasMax_ = std::max(camerasMax_, cameras);
}

double FrameStats::fps() const {
    return elapsedMs_ > 0 ? double(frameMs_.size()) * 1000.0 / elapsedMs_ : 0.0;
}

double FrameStats::percentileMs(double share) const {
    if (frameMs_.empty()) return 0;
    std::vector<double> sorted = frameMs_;
    // With 10 frames a share of 0.95 gives ceil(9.5) = 10, so index 9, the slowest; a share of 0
    // is lifted to rank 1, the fastest.
    const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * double(sorted.size()));
    const size_t k = size_t(std::max(rank, 1.0)) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + long(k), sorted.end());
    return sorted[k];
}

double FrameStats::maxMs() const {
    return frameMs_.empty() ? 0 : *std::max_element(frameMs_.begin(), frameMs_.end());
}

std::string FrameStats::line(double rssMb) const {
    return fmt::format("stats: frames={} fps={:.1f} frame_ms_p50={:.2f} p95={:.2f} p99={:.2f} max={:.2f} "
                       "draw_calls_max={} triangles_max={} cameras_max={} rss_mb={:.0f} hitches={}",
                       frames(), fps(), percentileMs(0.50), percentileMs(0.95), percentileMs(0.99), maxMs(),
                       drawCallsMax_, trianglesMax_, camerasMax_, rssMb, hitches_);
}

double FrameStats::peakRssMb() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return double(u.ru_maxrss) / 1024.0; // kilobytes on Linux and Android
}

} // namespace eng
