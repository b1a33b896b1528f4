// The bullet camera's cinematic against ordinary play, in a real 1280 x 720 window on this machine's
// software renderer: the bot hunts level 5 and every frame's real length is filed under "cinematic" or
// "play". The figure is the ratio of the two median frame lengths.
#include "BenchReport.h"
#include "engine/app/App.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/store/PreferenceStore.h"
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/level/RunReport.h"
#include "game/level/TextTyper.h"
#include "game/rifle/camerSlowMo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::vector<double> gCinematic, gPlay;

// Files each frame's real length by what the player was watching.
class FrameClock : public eng::Behaviour {
public:
    void onFrame() override {
        const double ms = eng::Time::unscaledDeltaTime() * 1000.0;
        if (!TextTyper::chkTrue || ms <= 0) return;
        eng::Object* cam = camerSlowMo::cam.get();
        (cam && cam->activeInHierarchy() ? gCinematic : gPlay).push_back(ms);
    }
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0); // a real SDL window and GL context, without a display
    eng::Log::setEcho(false);
    game::registerContent();
    HuntingBot::mode = HuntingBot::Mode::Hunt;
    eng::AppOptions opt;
    opt.headless = false;
    opt.width = 1280;
    opt.height = 720;
    opt.maxFps = 0; // uncapped: a frame's length is what it costs
    opt.storePath = ":memory:";
    opt.seed = 1;
    opt.seedGiven = true;
    opt.frames = 60 * 60 * 4;
    eng::App app(opt);
    if (!app.init()) return 1;
    eng::PreferenceStore::setInt("StartDeerlevel", 5);
    eng::PreferenceStore::setInt("Sniper", 1);
    app.engine().loadSceneNow(game::kGameplaySceneIndex);
    app.engine().scene().createObject("FrameClock").addComponent<FrameClock>();
    app.run();
    const double cine = median(gCinematic), play = median(gPlay);
    std::printf("level 5: %s; %zu play frames (median %.2f ms), %zu cinematic frames (median %.2f ms)%s\n",
                RunReport::outcome().c_str(), gPlay.size(), play, gCinematic.size(), cine,
                app.headless() ? " [no window could be opened]" : "");
    benchReport("cinematic frame vs play frame, 1280x720 window", play > 0 && cine > 0 ? cine / play : 0.0, "x", "<=",
                1.2);
    return 0;
}
