// longshot: the game's executable. Parses the command line, opens the store and runs the main loop.
#include "app/CommandLine.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/DemoAdService.h"
#include "engine/services/LinkOpener.h"
#include "game/bot/HuntingBot.h"
#include "game/bot/MenuBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"
#include "game/level/StoreKeys.h"

#include <chrono>
#include <filesystem>
#include <cstdio>

int main(int argc, char** argv) {
    RunOptions run;
    const ParseResult parsed = parseCommandLine(argc, argv, run);
    if (!parsed.run) return parsed.exitCode;
    eng::AppOptions& opt = run.app;
    int level = run.level, rifle = run.rifle;
    const bool demo = run.demo;

    if (run.autoplay) {
        HuntingBot::mode = run.autoplayMode == "idle" ? HuntingBot::Mode::Idle : HuntingBot::Mode::Hunt;
        // Without a level the bot starts at the splash and goes through the menu like a player.
        MenuBot::active = level == 0 && run.sceneName.empty();
        HuntingBot::untilLevel = run.until;
    }
    if (run.until > 0 && !MenuBot::active)
        std::fprintf(stderr, "longshot: --until only counts for --autoplay through the menu (no --level)\n");
    if (run.ads == "demo") eng::AdService::install(std::make_unique<eng::DemoAdService>());
    if (opt.headless) eng::LinkOpener::setLogOnly(true);
    const std::string& sceneName = run.sceneName;
    game::registerContent();
    eng::App app(opt);
    if (!app.init()) return 1;
    // Analytics stay on this machine, next to the progress store; a store in memory has no folder for them.
    const std::string& storePath = eng::PreferenceStore::path();
    if (!storePath.empty() && storePath != ":memory:")
        eng::AnalyticsService::install(std::make_unique<eng::LocalAnalytics>(
            (std::filesystem::path(storePath).parent_path() / "analytics").string()));
    if (!run.graphics.empty()) eng::PreferenceStore::setString(game::keys::QualityLevel, run.graphics);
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
