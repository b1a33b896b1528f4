#pragma once
#include <cstdio>
#include <string>

// One line per figure, so the bench script can show at a glance where the game stands.
inline void benchReport(const std::string& name, double value, const char* unit, const char* op,
                        double target) {
    bool met = std::string(op) == "<=" ? value <= target : value >= target;
    std::printf("BENCH %s: %.4g %s (target %s %g) %s\n", name.c_str(), value, unit, op, target,
                met ? "met" : "missed");
    std::fflush(stdout);
}
