// The same seeded bot run at three frame rates: the outcome must not hang on how often frames come.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/GameManager.h"
#include "game/level/RunReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Outcome {
    std::string result;
    int animalsLeft = -1;
    double gameSeconds = 0;
    int shots = -1;
};

Outcome playLevelTwo(float frameSeconds) {
    eng::Log::setEcho(false);
    eng::Statics::resetAll();
    eng::ScriptedInput::clear();
    eng::PreferenceStore::open(":memory:");
    game::registerContent();
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::PreferenceStore::setInt("StartDeerlevel", 2);
    eng::PreferenceStore::setInt("Sniper", 3);
    Outcome out;
    {
        eng::Engine engine;
        eng::InputSystem::install();
        eng::Random::seed(5);
        if (!engine.loadSceneNow(game::kGameplaySceneIndex)) return out;
        // Up to four minutes of game time: more than the level's clock allows.
        const int frames = int(240.f / frameSeconds);
        for (int n = 0; n < frames && !engine.quitRequested() && RunReport::outcome() == "unfinished"; ++n)
            engine.frame(frameSeconds);
        out.result = RunReport::outcome();
        out.animalsLeft = GameManager::deers;
        out.gameSeconds = eng::Time::time();
        out.shots = RunReport::shots;
    }
    HuntingBot::mode = HuntingBot::Mode::Off;
    eng::ScriptedInput::clear();
    eng::PreferenceStore::close();
    return out;
}

} // namespace

TEST(FrameLength, TheBotWinsTheSameRunAtTwentySixtyAndAHundredFortyFourFramesASecond) {
    std::vector<Outcome> runs;
    for (const float fps : {20.f, 60.f, 144.f}) {
        runs.push_back(playLevelTwo(1.f / fps));
        const Outcome& o = runs.back();
        EXPECT_EQ(o.result, "won") << fps << " fps, after " << o.gameSeconds << " s";
        EXPECT_LE(o.animalsLeft, 0) << fps << " fps";
    }
    // Long frames neither cost shots nor stretch the hunt: a shot each for the two animals, and the wins
    // within a few seconds of each other.
    double earliest = 1e9, latest = 0;
    for (const Outcome& o : runs) {
        EXPECT_EQ(o.shots, 2) << "after " << o.gameSeconds << " s";
        earliest = std::min(earliest, o.gameSeconds);
        latest = std::max(latest, o.gameSeconds);
    }
    EXPECT_LE(latest - earliest, 5.0) << "won between " << earliest << " and " << latest << " s of game time";
}
