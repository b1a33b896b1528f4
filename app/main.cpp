// longshot: the game's executable. Parses the command line, opens the store and runs the main loop.
#include "app/CommandLine.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"
#include "game/level/StoreKeys.h"

#include <chrono>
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
        if (level == 0) level = 1;
    }
    const std::string& sceneName = run.sceneName;
    game::registerContent();
    eng::App app(opt);
    if (!app.init()) return 1;
    int firstScene = 0;
    if (level > 0 || rifle > 0) {
        // The menu hands its choice to the gameplay scene through the store; do the same here.
        if (level > 0) eng::PreferenceStore::setInt(game::keys::StartDeerlevel, level);
        if (rifle > 0) eng::PreferenceStore::setInt(game::keys::Sniper, rifle);
        // A level alone plays the stored rifle, or the first one when none was ever chosen.
        if (rifle <= 0 && !eng::PreferenceStore::hasKey(game::keys::Sniper))
            eng::PreferenceStore::setInt(game::keys::Sniper, 1);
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
