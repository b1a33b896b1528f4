#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// Where the frames go, pass by pass and camera by camera, for `--pass-times`. The renderer lets the driver
/// finish each pass before timing the next, so each figure is that pass's own cost; the frames as a whole run
/// slower while measured.
class PassTimes {
  public:
    /// `ms` spent in `pass` for `where` (a camera's name, or "frame" for what the frame does once).
    void add(const std::string& where, const char* pass, double ms);
    /// Ends a frame: a place counts the frames it took part in.
    void endFrame();
    /// One line per place, in the order they first came: "passes: <where> frames=N <pass>=<ms a frame> …",
    /// the mean over the frames the place was drawn in, then its total.
    std::vector<std::string> lines() const;
    bool empty() const { return rows_.empty(); }

  private:
    struct Row {
        std::string where;
        std::vector<std::pair<std::string, double>> passes; // in the order they first came
        long frames = 0;
        bool inThisFrame = false;
    };
    std::vector<Row> rows_;
};

} // namespace eng
