#pragma once
#include "engine/app/AppOptions.h"

#include <string>

/// Everything the command line asks of one run of `longshot`.
struct RunOptions {
    eng::AppOptions app;
    bool demo = false;
    int level = 0; // 0: not given
    int rifle = 0; // 0: not given
    bool autoplay = false;
    std::string autoplayMode; // "", "hunt" or "idle"
    std::string sceneName;
    std::string recordPath; // --record: write the run's replay here
    std::string replayPath; // --replay: play this recorded run again
    // The menu run: the advert service ("" none, "demo" the local demonstration) and the last level the
    // bot plays through the menu (0: the first level it finishes).
    std::string ads;
    int until = 0;
    std::string graphics; // "", "low", "mid" or "high": the graphics setting for this run and after
};

/// The outcome of parsing: run, or leave with this exit code (help printed: 0, a bad flag: 2).
struct ParseResult {
    bool run = false;
    int exitCode = 0;
};

/// Parses argv into `out`. Prints help or a clear message itself; never throws.
ParseResult parseCommandLine(int argc, char** argv, RunOptions& out);
