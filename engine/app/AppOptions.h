#pragma once
#include <cstdint>
#include <string>

namespace eng {

/// How the game is run, from the command line.
struct AppOptions {
    bool headless = false;
    int frames = -1; // stop after this many frames; -1 runs until quit
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string storePath;      // empty: the user's data folder; ":memory:" keeps nothing
    std::string screenshotPath; // PNG written after the last frame of a --frames run
    int width = 1280;
    int height = 720;
    float headlessFrameSeconds = 1.f / 60.f; // headless runs advance real time by this each frame
    bool stats = false;                      // print the frame statistics line at exit
    bool passTimes = false;                  // time each render pass and camera, printed at exit
    int maxFps = 144; // frame-rate cap of windowed runs when vsync is off; 0 leaves it uncapped
    // Set from the command line: maxFps then holds over the game's own request and a replay's pacing, so a
    // measured run shows what the machine can draw.
    bool maxFpsForced = false;
    std::string title = "Longshot";
};

} // namespace eng
