#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

// CLI11 is header-only and heavy; keeping it to this one file keeps main.cpp cheap to build.
ParseResult parseCommandLine(int argc, char** argv, RunOptions& out) {
    eng::AppOptions& opt = out.app;
    CLI::App cli{"Longshot: a first-person wildlife-hunting sniper game"};
    cli.add_flag("--headless", opt.headless, "Run the game loop with no window, GPU or sound device");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::Range(0, 100000000));
    cli.add_option("--seed", opt.seed, "Seed the random source so a run repeats exactly")
        ->each([&](const std::string&) { opt.seedGiven = true; });
    cli.add_option("--store", opt.storePath, "Progress store file, or :memory: to keep nothing");
    cli.add_option("--screenshot", opt.screenshotPath, "Write a PNG of the last frame (with --frames)");
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_option("--level", out.level, "Start this level (1-12) directly, skipping the menu")
        ->check(CLI::Range(1, 12));
    cli.add_option("--rifle", out.rifle, "Use this rifle (1-4); with --level")->check(CLI::Range(1, 4));
    auto* autoplayOpt = cli.add_option("--autoplay", out.autoplayMode,
                                       "Let the hunting bot play (without --level it goes through the menu; \"idle\": it only closes the briefing)")
                            ->expected(0, 1)
                            ->check(CLI::IsMember({"", "hunt", "idle"}));
    cli.add_option("--scene", out.sceneName, "Start in the scene of this name (for looking at content)");
    cli.add_flag("--demo", out.demo, "A short headless demo run that prints what happened");
    // The menu run: adverts shown by a local demonstration service, and how far the bot plays on.
    cli.add_option("--ads", out.ads, "Advert service: \"demo\" shows what each placement would show, locally")
        ->check(CLI::IsMember({"none", "demo"}));
    cli.add_option("--until", out.until, "With --autoplay through the menu: play on up to this level (1-12)")
        ->check(CLI::Range(1, 12));
    // Frame figures: the statistics line at exit, a fixed headless frame length, the graphics setting.
    cli.add_flag("--stats", opt.stats, "Print frame times, draw counts and peak memory in one line at exit");
    double frameMs = 0;
    auto* frameMsOpt = cli.add_option("--frame-ms", frameMs, "Headless: advance this many milliseconds a frame")
                           ->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--graphics", out.graphics, "Graphics setting for this run (kept, like the menu's choice)")
        ->check(CLI::IsMember({"low", "mid", "high"}));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return {false, 0};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "longshot: %s\nRun 'longshot --help' for the flags.\n", e.what());
        return {false, 2};
    }
    out.autoplay = autoplayOpt->count() > 0;
    if (frameMsOpt->count() > 0) opt.headlessFrameSeconds = float(frameMs / 1000.0);
    if (!opt.screenshotPath.empty() && opt.frames < 0) {
        std::fprintf(stderr, "longshot: --screenshot needs --frames N\n");
        return {false, 2};
    }
    if (out.demo) {
        // The demo: the bot hunts level 1 headless and the run ends at the outcome.
        opt.headless = true;
        if (opt.frames < 0) opt.frames = 60 * 60 * 10;
        if (!out.autoplay) out.autoplayMode = "hunt";
        out.autoplay = true;
    }
    return {true, 0};
}
