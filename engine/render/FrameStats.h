#pragma once
#include <string>
#include <vector>

namespace eng {

/// The figures of a run a player feels: frame times (percentiles, worst, hitches) and the most the renderer
/// drew in any one frame. `line()` is the one line `--stats` prints at exit.
class FrameStats {
  public:
    /// A frame this long or longer, once the first second has passed, is a hitch.
    static constexpr double kHitchMs = 50.0;
    static constexpr double kSettleSeconds = 1.0;

    /// One finished frame: its wall time and what the renderer drew in it.
    void addFrame(double frameMs, int drawCalls, long triangles, int cameras);

    long frames() const { return long(frameMs_.size()); }
    /// Frames per second over the whole run (frames over the summed frame times); 0 before any frame.
    double fps() const;
    /// The frame time at or below which `share` (0..1) of the frames lie (nearest rank); 0 without frames.
    double percentileMs(double share) const;
    double maxMs() const;
    int hitches() const { return hitches_; }
    int drawCallsMax() const { return drawCallsMax_; }
    long trianglesMax() const { return trianglesMax_; }
    int camerasMax() const { return camerasMax_; }

    /// "stats: frames=… fps=… frame_ms_p50=… p95=… p99=… max=… draw_calls_max=… triangles_max=…
    /// cameras_max=… rss_mb=… hitches=…"
    std::string line(double rssMb) const;

    /// The process's peak resident memory in MB (0 where the platform doesn't say).
    static double peakRssMb();

  private:
    std::vector<double> frameMs_;
    double elapsedMs_ = 0;
    int hitches_ = 0;
    int drawCallsMax_ = 0;
    long trianglesMax_ = 0;
    int camerasMax_ = 0;
};

} // namespace eng
