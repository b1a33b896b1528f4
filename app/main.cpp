// longshot: the game's executable. Parses the command line, opens the store and runs the main loop.
#include "app/CommandLine.h"
#include "app/StoreSnapshot.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRegistry.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/ReplayReader.h"
#include "engine/input/ReplayWriter.h"
#include "engine/render/Screen.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/DemoAdService.h"
#include "engine/services/LinkOpener.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/bot/MenuBot.h"
#include "game/bot/RangeBot.h"
#include "game/bot/RangeReport.h"
#include "game/content/Content.h"
#include "game/content/RangeScene.h"
#include "game/frontend/StoredSettings.h"
#include "game/level/RunReport.h"
#include "game/level/StateHash.h"
#include "game/level/StoreKeys.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

// How the bot is named in a replay's settings.
int64_t botSetting(HuntingBot::Mode m) {
    return m == HuntingBot::Mode::Hunt ? 1 : m == HuntingBot::Mode::Idle ? 2 : 0;
}
HuntingBot::Mode botMode(int64_t v) {
    return v == 1 ? HuntingBot::Mode::Hunt : v == 2 ? HuntingBot::Mode::Idle : HuntingBot::Mode::Off;
}

} // namespace

int main(int argc, char** argv) {
    RunOptions run;
    const ParseResult parsed = parseCommandLine(argc, argv, run);
    if (!parsed.run) return parsed.exitCode;
    eng::AppOptions& opt = run.app;
    int level = run.level, rifle = run.rifle;
    const bool demo = run.demo;

    if (!run.recordPath.empty()) {
        // Say so now, not after a long session whose recording would then be lost.
        std::string why;
        if (!eng::ReplayWriter::canWrite(run.recordPath, why)) {
            std::fprintf(stderr, "longshot: --record can't write '%s': %s\n", run.recordPath.c_str(),
                         why.c_str());
            return 2;
        }
    }
    std::optional<eng::Replay> recorded;
    if (!run.replayPath.empty()) {
        std::string why;
        recorded = eng::ReplayReader::readFile(run.replayPath, LONGSHOT_VERSION, why);
        if (!recorded) {
            std::fprintf(stderr, "longshot: the replay '%s' is refused: %s\n", run.replayPath.c_str(),
                         why.c_str());
            return 2;
        }
        // The recorded run as it started: its seed, scene, screen and bot; its store values are played in
        // memory, so a replay never touches the player's progress.
        opt.seed = recorded->seed;
        opt.seedGiven = true;
        opt.storePath = ":memory:";
        if (recorded->width > 0 && recorded->height > 0) {
            opt.width = recorded->width;
            opt.height = recorded->height;
        }
        run.sceneName = recorded->scene;
        HuntingBot::mode = botMode(recorded->setting("bot"));
        MenuBot::active = recorded->setting("menubot") != 0;
        HuntingBot::untilLevel = int(recorded->setting("until"));
        run.ads = recorded->setting("ads") != 0 ? "demo" : "";
    }
    // On the weapon range the range bot plays instead of the hunting bot.
    const bool rangeBot = run.autoplay && run.sceneName == game::kRangeSceneName;
    RangeBot::enabled = rangeBot;
    if (!recorded && run.autoplay && !rangeBot) {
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
    RunReport::seed = app.seed();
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
        // A level alone plays the stored rifle, or the first one when none was ever chosen.
        if (rifle <= 0 && !eng::PreferenceStore::hasKey(game::keys::Sniper))
            eng::PreferenceStore::setInt(game::keys::Sniper, 1);
        firstScene = game::kGameplaySceneIndex;
    }
    if (!sceneName.empty()) {
        firstScene = eng::SceneRegistry::indexOf(sceneName);
        if (firstScene < 0) {
            if (recorded)
                std::fprintf(
                    stderr,
                    "longshot: the replay '%s' is refused: it starts in scene '%s', which this build lacks\n",
                    run.replayPath.c_str(), sceneName.c_str());
            else
                std::fprintf(stderr, "longshot: no scene named '%s'\n", sceneName.c_str());
            return 2;
        }
    }

    std::optional<eng::InputReplay> player;
    if (recorded) {
        StoreSnapshot::restore(recorded->store);
        player.emplace(std::move(*recorded));
        player->attach();
        app.replay(&*player);
        const eng::Replay& r = player->replay();
        std::printf("replay: level %" PRId64 ", rifle %" PRId64 ", seed %" PRIu64
                    ", %ld frames, %zu input events\n",
                    r.setting("level"), r.setting("rifle"), r.seed, r.frames, r.events.size());
    }
    eng::InputRecorder recorder;
    if (!run.recordPath.empty()) {
        recorder.attach();
        app.record(&recorder);
        eng::Replay& r = recorder.replay();
        r.version = LONGSHOT_VERSION;
        r.seed = app.seed();
        r.scene = eng::SceneRegistry::nameOf(firstScene);
        r.width = eng::Screen::width();
        r.height = eng::Screen::height();
        r.store = StoreSnapshot::take();
        r.settings = {{"level", eng::PreferenceStore::getInt(game::keys::StartDeerlevel, 1)},
                      {"rifle", eng::PreferenceStore::getInt(game::keys::Sniper, 1)},
                      {"bot", botSetting(HuntingBot::mode)},
                      {"menubot", MenuBot::active ? 1 : 0},
                      {"until", HuntingBot::untilLevel},
                      {"ads", run.ads == "demo" ? 1 : 0}};
    }

    // The menu applies the stored sound and graphics choices itself; a run straight into a level needs them
    // too.
    game::applyStoredSettings();
    if (!app.engine().loadSceneNow(firstScene)) return 1;
    const auto wallStart = std::chrono::steady_clock::now();
    int code = app.run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Every run of a level ends with one line saying what happened, whatever level the store named.
    if (RunReport::started) std::printf("%s\n", RunReport::summary(wall).c_str());
    if (rangeBot) std::printf("%s\n", RangeReport::summary().c_str());
    if (demo)
        std::printf(
            "demo: the hunting bot played %ld frames (%.1f s of game time) and finished in scene '%s'\n",
            app.framesRun(), eng::Time::time(), app.engine().scene().name().c_str());

    const uint64_t endHash = StateHash::compute();
    if (!run.recordPath.empty()) {
        recorder.finish(app.framesRun());
        eng::Replay& r = recorder.replay();
        // The recording's end state, so its replay can say whether it arrived at the same place.
        r.settings.emplace_back("state_hash", int64_t(endHash));
        std::string why;
        if (eng::ReplayWriter::writeFile(r, run.recordPath, why)) {
            std::printf("record: %ld frames and %zu input events written to %s\n", r.frames, r.events.size(),
                        run.recordPath.c_str());
        } else {
            std::fprintf(stderr, "longshot: the replay couldn't be written to '%s': %s\n",
                         run.recordPath.c_str(), why.c_str());
            if (code == 0) code = 1;
        }
    }
    if (player) {
        const eng::Replay& r = player->replay();
        const auto want = uint64_t(r.setting("state_hash"));
        if (app.framesRun() < r.frames) {
            std::printf("replay: stopped after %ld of %ld frames\n", app.framesRun(), r.frames);
        } else if (want == endHash) {
            std::printf("replay: the run ended where the recording did (state %016" PRIx64 ")\n", endHash);
        } else {
            std::fprintf(stderr,
                         "longshot: the replay ended in state %016" PRIx64 ", the recording in %016" PRIx64
                         "\n",
                         endHash, want);
            if (code == 0) code = 1;
        }
    }
    return code;
}
