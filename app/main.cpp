// longshot: the game's executable. Parses the command line, opens the store and runs the main loop.
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"
#include "game/level/StoreKeys.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    eng::AppOptions opt;
    bool demo = false;
    int level = 0, rifle = 0;
    CLI::App cli{"Longshot: a first-person wildlife-hunting sniper game"};
    cli.add_flag("--headless", opt.headless, "Run the game loop with no window, GPU or sound device");
    cli.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::Range(0, 100000000));
    cli.add_option("--seed", opt.seed, "Seed the random source so a run repeats exactly")
        ->each([&](const std::string&) { opt.seedGiven = true; });
    cli.add_option("--store", opt.storePath, "Progress store file, or :memory: to keep nothing");
    cli.add_option("--screenshot", opt.screenshotPath, "Write a PNG of the last frame (with --frames)");
    cli.add_option("--width", opt.width, "Window width in pixels")->check(CLI::Range(320, 7680));
    cli.add_option("--height", opt.height, "Window height in pixels")->check(CLI::Range(240, 4320));
    cli.add_option("--level", level, "Start this level (1-12) directly, skipping the menu")->check(CLI::Range(1, 12));
    cli.add_option("--rifle", rifle, "Use this rifle (1-4); with --level")->check(CLI::Range(1, 4));
    std::string autoplay;
    auto* autoplayOpt = cli.add_option("--autoplay", autoplay,
                                       "Let the hunting bot play the level (\"idle\": it only closes the briefing)")
                            ->expected(0, 1)
                            ->check(CLI::IsMember({"", "hunt", "idle"}));
    std::string sceneName;
    cli.add_option("--scene", sceneName, "Start in the scene of this name (for looking at content)");
    cli.add_flag("--demo", demo, "A short headless demo run that prints what happened");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", cli.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "longshot: %s\nRun 'longshot --help' for the flags.\n", e.what());
        return 2;
    }
    if (!opt.screenshotPath.empty() && opt.frames < 0) {
        std::fprintf(stderr, "longshot: --screenshot needs --frames N\n");
        return 2;
    }
    if (demo) {
        // The demo: the bot hunts level 1 headless and the run ends at the outcome.
        opt.headless = true;
        if (opt.frames < 0) opt.frames = 60 * 60 * 10;
        if (autoplayOpt->count() == 0) autoplay = "hunt";
    }

    if (autoplayOpt->count() > 0 || demo) {
        HuntingBot::mode = autoplay == "idle" ? HuntingBot::Mode::Idle : HuntingBot::Mode::Hunt;
        if (level == 0) level = 1;
    }
    game::registerContent();
    eng::App app(opt);
    if (!app.init()) return 1;
    int firstScene = 0;
    if (level > 0 || rifle > 0) {
        // The menu hands its choice to the gameplay scene through the store; do the same here.
        if (level > 0) eng::PreferenceStore::setInt(game::keys::StartDeerlevel, level);
        if (rifle > 0) eng::PreferenceStore::setInt(game::keys::Sniper, rifle);
        firstScene = game::kGameplaySceneIndex;
    }
    if (!sceneName.empty()) {
        firstScene = eng::SceneRegistry::indexOf(sceneName);
        if (firstScene < 0) {
            std::fprintf(stderr, "longshot: no scene named '%s'\n", sceneName.c_str());
            return 2;
        }
    }
    if (!app.engine().loadSceneNow(firstScene)) return 1;
    const auto wallStart = std::chrono::steady_clock::now();
    int code = app.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Every run of a level ends with one line saying what happened.
    if (RunReport::level > 0) std::printf("%s\n", RunReport::summary(wall).c_str());
    if (demo)
        std::printf("demo: the hunting bot played %ld frames (%.1f s of game time) and finished in scene '%s'\n",
                    app.framesRun(), eng::Time::time(), app.engine().scene().name().c_str());
    return code;
}
