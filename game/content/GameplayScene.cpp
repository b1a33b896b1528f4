#include "game/content/GameplayScene.h"

#include "engine/core/Engine.h"
#include "engine/ui/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/rifle/RadarMap.h"
#include <array>
#include "game/bot/HuntingBot.h"
#include "game/content/Content.h"
#include "game/content/Hud.h"
#include "game/content/OverviewCamera.h"
#include "game/content/RifleRig.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"
#include "game/level/GameManager.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"

namespace game {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
namespace math = eng::math;

// Waypoints spread over a level's herd area on a jittered ring, so animals cross open ground.
void buildWaypoints(Scene& s, Object& group, const tuning::LevelTuning& l, int levelIndex) {
    for (int i = 0; i < l.waypointCount; ++i) {
        float a = float(i) / float(l.waypointCount) * 360.f + float((levelIndex * 37 + i * 53) % 29);
        float r = l.herdRadius * (0.35f + 0.65f * float((i * 7 + levelIndex) % 5) / 4.f);
        Vec2 p = l.herdCentreXZ + Vec2(std::cos(a * math::kDeg2Rad), std::sin(a * math::kDeg2Rad)) * r;
        Object& w = s.createObject("Waypoint" + std::to_string(i + 1), &group);
        w.transform().setLocalPosition(world::onGround(p.x, p.y));
    }
}

void buildGameplay(Scene& s) {
    world::buildSky(s);
    world::buildTerrain(s);
    Object& environments = world::buildEnvironments(s);

    Object& levels = s.createObject("Levels");
    Object& waypoints = s.createObject("WayPoints");
    Object& spawns = s.createObject("SpawnPoints");
    std::vector<eng::Ref<Object>> levelRefs, spawnRefs;
    std::vector<float> timers;
    for (int i = 0; i < 12; ++i) {
        const auto& l = tuning::kLevels[size_t(i)];
        Object& lv = s.createObject("Level" + std::to_string(i + 1), &levels);
        lv.setActive(false);
        levelRefs.emplace_back(&lv);
        Object& g = s.createObject("WaypointGroup" + std::to_string(i + 1), &waypoints);
        buildWaypoints(s, g, l, i);
        g.setActive(false);
        Object& sp = s.createObject("SpawnPoint" + std::to_string(i + 1), &spawns);
        sp.transform().setPosition(world::onGround(l.spawnXZ.x, l.spawnXZ.y, 0.05f));
        sp.transform().setRotation(math::euler(0, l.spawnYaw, 0));
        spawnRefs.emplace_back(&sp);
        timers.push_back(l.countdownSeconds);
    }

    Object& overview = s.createObject("OverviewCamera");
    auto& cam = overview.addComponent<eng::Camera>();
    cam.depth = -10.f;
    cam.setFieldOfView(tuning::kCameraFov);
    overview.addComponent<OverviewCamera>();

    hud::Hud h = hud::build(s);
    // The radar shows with the rest of the in-play overlay.
    h.dimg->addComponent<RadarMap>();
    Object& touch = eng::buildTouchControls(s);
    if (auto* c = touch.getComponent<eng::Canvas>()) c->setEnabled(false);

    std::array<Object*, 4> rifles{};
    for (int k = 1; k <= 4; ++k) rifles[size_t(k - 1)] = &rigs::build(s, k, h);

    Object& managerObj = s.createObject("GameManager");
    auto& typer = managerObj.addComponent<TextTyper>();
    typer.letterPause = 0.04f;
    typer.textComp = h.briefingText;
    typer.Instructions = h.instructions;
    typer.TouchControls = &touch;
    typer.Dimg = h.dimg;
    typer.timer = h.countdown;
    typer.button = h.briefingButton;
    typer.TargetGraphicRaycaster = h.briefingRaycaster;
    auto& gm = managerObj.addComponent<GameManager>();
    typer.managerScript = &gm;
    gm.level = levelRefs;
    gm.spawnPoint = spawnRefs;
    gm.timers = timers;
    gm.Sniper1 = rifles[0];
    gm.Sniper2 = rifles[1];
    gm.Sniper3 = rifles[2];
    gm.Sniper4 = rifles[3];
    gm.finalSniper = rifles[0];
    gm.remainingDeers = h.remainingDeers;
    gm.Environments = &environments;
    gm.wayPointsGroupSlection = &waypoints;
    if (auto* timer = h.countdown->getComponentInChildren<Timer>(true)) timer->clockAnim = h.clockAnim;

    if (HuntingBot::mode != HuntingBot::Mode::Off) s.createObject("HuntingBot").addComponent<HuntingBot>();

    eng::Ref<TextTyper> typerRef(&typer);
    h.briefingButton->getComponent<eng::Button>()->onClick.add([typerRef] {
        if (auto* t = typerRef.get()) t->DeActive();
    });
    eng::Ref<GameManager> gmRef(&gm);
    h.infraredButton->onClick.add([gmRef] {
        if (auto* g = gmRef.get()) g->InfraredFunc();
    });
}

} // namespace

void registerGameplayScene() {
    rigs::registerTemplates();
    eng::SceneRegistry::add(kGameplaySceneIndex, kGameplaySceneName, buildGameplay);
}

} // namespace game
