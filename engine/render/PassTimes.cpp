/*
 * Sums milliseconds per place and pass, counts the frames each place appeared in, and prints
 * means. Call lines after endFrame, since time from an open frame is already summed while the
 * frame isn't yet counted.
 */
#include "engine/render/PassTimes.h"

#include <fmt/format.h>

#include <algorithm>

namespace eng {

void PassTimes::add(const std::string& where, const char* pass, double ms) {
    auto row = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.where == where; });
    if (row == rows_.end()) {
        rows_.push_back({where, {}, 0, false});
        row = rows_.end() - 1;
    }
    row->inThisFrame = true;
    auto p =
        std::find_if(row->passes.begin(), row->passes.end(), [&](const auto& e) { return e.first == pass; });
    if (p == row->passes.end())
        row->passes.emplace_back(pass, ms);
    else
        p->second += ms;
}

void PassTimes::endFrame() {
    for (Row& r : rows_) {
        // Adds 1 at most, however many passes were recorded.
        r.frames += r.inThisFrame;
        r.inThisFrame = false;
    }
}

std::vector<std::string> PassTimes::lines() const {
    std::vector<std::string> out;
    for (const Row& r : rows_) {
        // Also keeps the divisions below from dividing by zero.
        if (r.frames == 0) continue;
        std::string line = fmt::format("passes: {} frames={}", r.where, r.frames);
        double total = 0;
        for (const auto& [pass, ms] : r.passes) {
            // 6 ms over 3 frames prints 2.00, even if the pass ran in only one of them.
            line += fmt::format(" {}={:.2f}", pass, ms / double(r.frames));
            total += ms;
        }
        line += fmt::format(" total={:.2f} (ms a frame it was drawn in)", total / double(r.frames));
        out.push_back(std::move(line));
    }
    return out;
}

} // namespace eng
