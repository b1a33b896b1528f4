/*
 * Turns argv into a RunOptions through CLI11 and tells the caller whether to run or which code to
 * exit with. A pass over the raw arguments first finds options without a value, then CLI11 checks
 * ranges and fills the fields, and last come the rules that span several flags. Those last rules
 * ask CLI11 how often an option was given, so they must follow the parse. After a failure the
 * fields may be partly filled, so they count only when run is true.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// CLI11 takes the next argument as the value of an option whose value is missing ("--level= --headless"
// would read "--headless" as the level): name the option that lacks its value instead.
bool valuesPresent(const CLI::App& cli, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg.size() < 3 || arg.substr(0, 2) != "--") continue;
        const size_t eq = arg.find('=');
        const std::string name(arg.substr(0, eq));
        const CLI::Option* opt = cli.get_option_no_throw(name);
        // Unknown names are left for CLI11 to report. Flags and --autoplay can stand alone
        // (minimum 0), so they are passed over too.
        if (!opt || opt->get_expected_min() < 1) continue;
        // "--level=" has its '=' at index 7 and size 8, so nothing follows it. Without '=', the
        // value is missing at the end of argv or when the next argument starts with "--"; "-5"
        // still counts as a value.
        const bool missing = eq != std::string_view::npos
                                 ? eq + 1 == arg.size()
                                 : i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--";
        if (missing) {
            std::fprintf(stderr, "longshot: %s needs a value\nRun 'longshot --help' for the flags.\n",
                         name.c_str());
            return false;
        }
        // Steps over the value just accepted, so it isn't examined as an option itself.
        if (eq == std::string_view::npos) ++i;
    }
    return true;
}

// A seed is a whole number that fits 64 bits: no sign, no fraction, no overflow.
bool parseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // from_chars reports 18446744073709551616 as out of range and leaves out unchanged.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Returns the exit code, so a caller can print and fill its ParseResult in one expression.
int refuse(const char* message) {
    std::fprintf(stderr, "longshot: %s\nRun 'longshot --help' for the flags.\n", message);
    return 2;
}

} // namespace

// CLI11 is header-only and heavy; keeping it to this one file keeps main.cpp cheap to build.
ParseResult parseCommandLine(int argc, char** argv, RunOptions& out) {
    eng::AppOptions& opt = out.app;
    CLI::App cli{"Longshot: a first-person wildlife-hunting sniper game"};
    cli.add_flag("--headless", opt.headless, "Run the game loop with no window, GPU or sound device");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::Range(0, 100000000));
    std::string seedText;
    // Read as text so that parseSeed, not CLI11's number conversion, decides what a seed may look
    // like.
    auto* seedOpt =
        cli.add_option("--seed", seedText, "Seed the random source (0 to 2^64-1) so a run repeats exactly");
    cli.add_option("--store", opt.storePath, "Progress store file, or :memory: to keep nothing");
    cli.add_option("--screenshot", opt.screenshotPath, "Write a PNG of the last frame (with --frames)");
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_option("--level", out.level, "Start this level (1-12) directly, skipping the menu")
        ->check(CLI::Range(1, 12));
    cli.add_option("--rifle", out.rifle, "Use this rifle (1-4); with --level")->check(CLI::Range(1, 4));
    // The mode may be left out, so whether the bot plays is taken from the option's count after
    // the parse, not from this string.
    auto* autoplayOpt = cli.add_option("--autoplay", out.autoplayMode,
                                       "Let the hunting bot play (without --level it goes through the menu; "
                                       "\"idle\": it only closes the briefing)")
                            ->expected(0, 1)
                            ->check(CLI::IsMember({"", "hunt", "idle"}));
    auto* sceneOpt =
        cli.add_option("--scene", out.sceneName, "Start in the scene of this name (for looking at content)");
    cli.add_option("--record", out.recordPath,
                   "Write the run's seed, settings and every input event to this file");
    auto* replayOpt = cli.add_option("--replay", out.replayPath,
                                     "Play a recorded run again, headless or windowed, to the same outcome");
    cli.add_flag("--demo", out.demo, "A short headless demo run that prints what happened");
    // The menu run: adverts shown by a local demonstration service, and how far the bot plays on.
    cli.add_option("--ads", out.ads, "Advert service: \"demo\" shows what each placement would show, locally")
        ->check(CLI::IsMember({"none", "demo"}));
    cli.add_option("--until", out.until, "With --autoplay through the menu: play on up to this level (1-12)")
        ->check(CLI::Range(1, 12));
    // Frame figures: the statistics line at exit, a fixed headless frame length, the graphics setting.
    cli.add_flag("--stats", opt.stats, "Print frame times, draw counts and peak memory in one line at exit");
    cli.add_flag(
        "--pass-times", opt.passTimes,
        "Time each render pass and camera, printed at exit (the driver finishes every pass before the "
        "next is timed, so frames run slower)");
    // Held in a local because the option is in milliseconds and the field in seconds: 20 becomes
    // 0.02. Without the flag the field keeps its default.
    double frameMs = 0;
    auto* frameMsOpt =
        cli.add_option("--frame-ms", frameMs, "Headless: advance this many milliseconds a frame")
            ->check(CLI::Range(1.0, 1000.0));
    auto* maxFpsOpt =
        cli.add_option(
               "--max-fps", opt.maxFps,
               "Cap the frame rate at N (0: uncapped, for measuring) over the game's and a replay's pacing")
            ->check(CLI::Range(0, 1000));
    cli.add_option("--graphics", out.graphics, "Graphics setting for this run (kept, like the menu's choice)")
        ->check(CLI::IsMember({"low", "mid", "high"}));

    // Must run before the parse, which would already have taken the next flag as a value. So
    // "--level --help" reports the missing level and exits with 2 instead of printing help.
    if (!valuesPresent(cli, argc, argv)) return {false, 2};
    try {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end as an error with code 2.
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
    // The count decides, not the value, because 0 is a valid choice here.
    opt.maxFpsForced = maxFpsOpt->count() > 0;
    if (seedOpt->count() > 0) {
        if (!parseSeed(seedText, opt.seed))
            return {false, refuse(("--seed must be a whole number from 0 to 18446744073709551615, not '" +
                                   seedText + "'")
                                      .c_str())};
        opt.seedGiven = true;
    }
    // An explicit empty argument (--scene "") gets past valuesPresent, since an argument does
    // follow the option; it is caught here.
    if (sceneOpt->count() > 0 && out.sceneName.empty()) return {false, refuse("--scene needs a scene name")};
    // The first listed flag that was given ends the parse. get_option throws for an unregistered
    // name and this is outside the try, so a flag renamed above must be renamed in this list too.
    if (replayOpt->count() > 0) {
        if (out.replayPath.empty()) return {false, refuse("--replay needs a file")};
        // The replay brings its own seed, level, rifle, bot, scene and store values.
        for (const char* f : {"--seed", "--level", "--rifle", "--autoplay", "--scene", "--store", "--demo",
                              "--ads", "--until"})
            if (cli.get_option(f)->count() > 0)
                return {false, refuse(("--replay plays the recorded run as it was; " + std::string(f) +
                                       " can't be used with it")
                                          .c_str())};
    }
    if (cli.get_option("--record")->count() > 0 && out.recordPath.empty())
        return {false, refuse("--record needs a file")};
    // A negative count means --frames wasn't given, as its range starts at 0. The demo sets its
    // own count only further down, so --demo with --screenshot still needs --frames.
    if (!opt.screenshotPath.empty() && opt.frames < 0) {
        std::fprintf(stderr, "longshot: --screenshot needs --frames N\n");
        return {false, 2};
    }
    if (out.demo) {
        // The demo: the bot hunts level 1 headless and the run ends at the outcome.
        opt.headless = true;
        // 36000 frames, ten minutes at 60 frames a second, as an upper limit unless --frames set
        // one.
        if (opt.frames < 0) opt.frames = 60 * 60 * 10;
        // Tested before autoplay is forced on below, so --demo --autoplay=idle keeps "idle".
        if (!out.autoplay) out.autoplayMode = "hunt";
        out.autoplay = true;
    }
    return {true, 0};
}
