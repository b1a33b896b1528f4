/*
 * Builds the whole hunting scene in one pass and registers it under the gameplay build index. The
 * spawners, waypoints and start points of all levels are created up front, with the level objects
 * switched off, and go to the game manager as lists that share one index. The HUD and panels
 * follow, then the rifle rigs and the action camera that use them, then the managers, which are
 * given references to these parts. Last come the button handlers, which hold handles and look up
 * their target at each click.
 */
#include "game/content/GameplayScene.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchControls.h"
#include "engine/ui/UIImage.h"
#include "game/bot/HuntingBot.h"
#include "game/content/ActionCameraRig.h"
#include "game/content/AnimalKinds.h"
#include "game/content/AnimalTemplates.h"
#include "game/content/Content.h"
#include "game/content/Hud.h"
#include "game/content/KillCamPicker.h"
#include "game/content/OverviewCamera.h"
#include "game/content/Panels.h"
#include "game/content/Pictures.h"
#include "game/content/PlayerHarmRig.h"
#include "game/content/PredatorKinds.h"
#include "game/content/Predators.h"
#include "game/content/RifleFit.h"
#include "game/content/RifleKinds.h"
#include "game/content/RifleRig.h"
#include "game/content/SceneDressing.h"
#include "game/content/SlowBullet.h"
#include "game/content/Tuning.h"
#include "game/content/TutorialPanels.h"
#include "game/content/World.h"
#include "game/frontend/ControlsSettingsPanel.h"
#include "game/level/BriefingSkip.h"
#include "game/level/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/NewWeaponUnlocked.h"
#include "game/level/PointerCapture.h"
#include "game/level/PointsManager.h"
#include "game/level/SceneFadeInOut.h"
#include "game/level/TextTyper.h"
#include "game/level/Timer.h"
#include "game/level/TutorialHandler.h"
#include "game/rifle/CinematicSkip.h"
#include "game/rifle/ControlSettings.h"
#include "game/rifle/Gun.h"
#include "game/rifle/KillCamChoice.h"
#include "game/rifle/Ovik_ActionCamera.h"
#include "game/rifle/RadarMap.h"
#include "game/wildlife/DeerSpawning.h"
#include "game/wildlife/Ovik_Environment.h"
#include "game/wildlife/Ovik_SniperManager.h"
#include "game/wildlife/SelfDamage.h"
#include "game/wildlife/WaypointGroup.h"
#include <array>
#include <functional>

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
        // Fixed arithmetic instead of random numbers, so a level gets the same ring each time.
        // With 8 waypoints in level index 0, waypoint 1 lies at 45 degrees plus a shift of 53 % 29
        // = 24, so at 69.
        float a = float(i) / float(l.waypointCount) * 360.f + float((levelIndex * 37 + i * 53) % 29);
        // The remainder runs from 0 to 4, which spreads r from 0.35 to 1 times the herd radius.
        // Waypoint 1 of level index 0 has remainder 2 and lands at 0.675 of it.
        float r = l.herdRadius * (0.35f + 0.65f * float((i * 7 + levelIndex) % 5) / 4.f);
        Vec2 p = l.herdCentreXZ + Vec2(std::cos(a * math::kDeg2Rad), std::sin(a * math::kDeg2Rad)) * r;
        Object& w = s.createObject("Waypoint" + std::to_string(i + 1), &group);
        // A world point stored as a local one: the two agree only while the group and its parent
        // stay unmoved at the origin.
        w.transform().setLocalPosition(world::onGround(p.x, p.y));
    }
}

// The level's animals appear at its spawners when the level object is switched on.
void buildSpawners(Scene& s, Object& level, const tuning::LevelTuning& l, int levelIndex) {
    // Runs on across the herds, so a second herd continues the spiral and does not start again on
    // the spots of the first.
    int k = 0;
    for (const auto& herd : tuning::kHerds[size_t(levelIndex)])
        for (int i = 0; i < herd.count; ++i, ++k) {
            float a = float(k) * 137.5f + float(levelIndex) * 20.f; // golden-angle spread
            // The square root keeps the spacing even from the middle outwards. For a herd radius
            // of 40, k = 0 gives about 6.5 and k = 15 about 22.7; from k = 16 on, the spiral
            // passes half the herd radius plus 3.
            float r = l.herdRadius * 0.5f * std::sqrt((float(k) + 0.5f) / 16.f) + 3.f;
            Vec2 p = l.herdCentreXZ + Vec2(std::cos(a * math::kDeg2Rad), std::sin(a * math::kDeg2Rad)) * r;
            Object& sp = s.createObject("Spawner" + std::to_string(k + 1), &level);
            sp.transform().setPosition(world::onGround(p.x, p.y, 0.05f));
            sp.transform().setRotation(math::euler(0, a, 0));
            auto& spawner = sp.addComponent<DeerSpawning>();
            spawner.deerInstance = std::string(herd.species);
            // Each spawner points to its level object, not to itself.
            spawner.animalSpawner = &level;
        }
}

// Scoring: pop-ups on the in-play canvas and the 36 pictures.
void buildScoring(Scene& s, Object& playCanvas) {
    hud::Popups pops = hud::buildPopups(s, playCanvas);
    Object& o = s.createObject("PointsManager");
    auto& pm = o.addComponent<PointsManager>();
    pm.HeadShoot = pops.head;
    pm.BodyShoot = pops.body;
    pm.LegShoot = pops.leg;
    pm.HeadShootPoint = tuning::kHeadPoints;
    pm.BodyShootPoint = tuning::kBodyPoints;
    pm.LegShootPoint = tuning::kLegPoints;
    using Z = pictures::Zone;
    for (const species::Species& sp : species::kAll) // each species' row says where its pictures go
        if (sp.points.head) {
            // The species row holds pointers to members, so this fills whichever PointsManager
            // field the row names. Only head is tested, so a row that sets it has to set body and
            // leg too; a row without it gets no pictures.
            pm.*sp.points.head = pictures::zonePicture(sp, Z::Head);
            pm.*sp.points.body = pictures::zonePicture(sp, Z::Body);
            pm.*sp.points.leg = pictures::zonePicture(sp, Z::Leg);
        }
    for (const predators::Species& pr : predators::kAll) { // and so does each predator's
        // No test here, unlike above: a predator's row must set all three pointers.
        pm.*pr.points.head = pictures::zonePicture(pr, Z::Head);
        pm.*pr.points.body = pictures::zonePicture(pr, Z::Body);
        pm.*pr.points.leg = pictures::zonePicture(pr, Z::Leg);
    }
}

// The order matters. Levels must exist before predators are added to them, the HUD before the rigs
// and managers that take parts of it, and the rigs before the action camera collects their scope
// canvases.
void buildGameplay(Scene& s) {
    world::buildSky(s);
    world::buildTerrain(s);
    for (const auto& m : animals::effectMaterials())
        s.system<eng::RenderWorld>().expect(m);
    Object& environments = world::buildEnvironments(s);
    dressing::dressEnvironments(s, environments);

    Object& levels = s.createObject("Levels");
    Object& waypoints = s.createObject("WayPoints");
    Object& spawns = s.createObject("SpawnPoints");
    std::vector<eng::Ref<Object>> levelRefs, spawnRefs;
    std::vector<float> timers;
    // i indexes both kLevels and kHerds, so each needs at least twelve rows. Object names count
    // from 1: index 0 becomes "Level1".
    for (int i = 0; i < 12; ++i) {
        const auto& l = tuning::kLevels[size_t(i)];
        Object& lv = s.createObject("Level" + std::to_string(i + 1), &levels);
        // Switched off before buildSpawners fills it, so the spawners join an inactive level and
        // wait for it to be chosen.
        lv.setActive(false);
        levelRefs.emplace_back(&lv);
        Object& g = s.createObject("WaypointGroup" + std::to_string(i + 1), &waypoints);
        buildWaypoints(s, g, l, i);
        g.addComponent<WaypointGroup>();
        g.setActive(false);
        buildSpawners(s, lv, l, i);
        Object& sp = s.createObject("SpawnPoint" + std::to_string(i + 1), &spawns);
        sp.transform().setPosition(world::onGround(l.spawnXZ.x, l.spawnXZ.y, 0.05f));
        sp.transform().setRotation(math::euler(0, l.spawnYaw, 0));
        spawnRefs.emplace_back(&sp);
        // Pushed once per level, like the level and spawn references, so entry i of all three
        // lists belongs to the same level.
        timers.push_back(l.countdownSeconds);
    }

    predators::addToLevels(s, levelRefs);

    Object& overview = s.createObject("OverviewCamera");
    auto& cam = overview.addComponent<eng::Camera>();
    cam.depth = -10.f;
    cam.setFieldOfView(tuning::kCameraFov);
    overview.addComponent<OverviewCamera>();

    Object& wind = s.createObject("SniperManager");
    wind.addComponent<Ovik_Environment>().WindSpeed = tuning::kWind;
    wind.addComponent<Ovik_SniperManager>();

    hud::Hud h = hud::build(s);
    buildScoring(s, *h.gameplayCanvas);
    hud::Panels panels = hud::buildPanels(s);
    dressing::dressHud(s, h, panels);
    // The radar shows with the rest of the in-play overlay.
    // Top left under the counters: the touch controls' buttons take the right-hand side.
    eng::Object& radarSpot = s.createObject("Radar", h.dimg.get());
    radarSpot.addComponent<eng::RectTransform>().place(Vec2(0.f, 1.f), Vec2(100, -215), Vec2(170, 170));
    radarSpot.addComponent<RadarMap>();
    Object& touch = eng::buildTouchControls(s);
    // Read once, while the scene is being built.
    if (ControlSettings::load().leftHanded) eng::mirrorTouchControls(touch);
    // Only the canvas is disabled; the object stays active, and the typer and the GUI manager are
    // given that object.
    if (auto* c = touch.getComponent<eng::Canvas>()) c->setEnabled(false);

    std::array<Object*, rifles::kCount> sniperRigs{};
    // rigs::build counts rifles from 1 and the array from 0, so rifle 1 goes into slot 0.
    for (int k = 1; k <= int(rifles::kCount); ++k)
        sniperRigs[size_t(k - 1)] = &rigs::build(s, k, h);
    // Predators can hurt whichever rifle is in play.
    auto& bar = harm::healthBar(s, h);
    for (Object* r : sniperRigs)
        harm::equip(*r, bar);
    rifles::fitRifles(s, sniperRigs); // the attachments bought in the menu
    // Ordinary shots may be filmed by the action camera; the special shot switches it off first.
    Object& actionCam = actioncam::build(s);
    auto* filming = actionCam.getComponent<Ovik_ActionCamera>();
    for (Object* r : sniperRigs)
        if (auto* g = r->getComponentInChildren<Gun>(true)) {
            g->actioncamera = &actionCam;
            // The scope canvas of each rig goes on the list, because which rifle will be in play
            // is not settled here.
            filming->HideWhileFilming.emplace_back(g->Scopecanvas);
        }
    if (auto* cross = h.crosshair.get()) filming->HideWhileFilming.emplace_back(&cross->object());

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
    managerObj.addComponent<BriefingSkip>().typer = &typer;
    auto& gm = managerObj.addComponent<GameManager>();
    // The typer and the manager need each other, so this link can be made only once the manager
    // exists.
    typer.managerScript = &gm;
    gm.level = levelRefs;
    gm.spawnPoint = spawnRefs;
    gm.timers = timers;
    // Each rifle row names the GameManager field for its rig. Row i is paired with the rig built
    // as number i + 1, so the table and rigs::build must keep the same order.
    for (size_t i = 0; i < rifles::kCount; ++i)
        gm.*rifles::kAll[i].slot = sniperRigs[i];
    gm.finalSniper = sniperRigs[0];
    gm.remainingDeers = h.remainingDeers;
    gm.Environments = &environments;
    gm.wayPointsGroupSlection = &waypoints;
    gm.pausescreentext = panels.pauseText;
    gm.gameovertext = panels.gameOverText;
    gm.gamecompletetext = panels.completeText;
    // Comes before the pointer capture below, which looks for a TutorialHandler on this object and
    // leaves out the hints if it finds none.
    tutorial::build(s, managerObj, touch);
    managerObj.addComponent<KillCamChoice>();
    managerObj.addComponent<CinematicSkip>();
    buildKillCamPicker(s, *panels.pause, Vec2(0.5f, 0.f), Vec2(0, 150));

    // The outcome screen. The chosen rifle is read here the way the level setup reads it, for its camera.
    int chosen = eng::PreferenceStore::getInt("Sniper", 0);
    // The stored number counts from 1: 3 picks slot 2. The default 0, a negative number or one
    // above the rifle count falls back to slot 0, so the array is never read out of range.
    Object* rig = sniperRigs[size_t(chosen >= 1 && chosen <= int(rifles::kCount) ? chosen - 1 : 0)];
    Object& guiObj = s.createObject("GUIManager");
    auto& gui = guiObj.addComponent<GUIManager>();
    gui.ObjectsWhichYouWantToDisable = {eng::Ref<Object>(&touch), h.dimg};
    if (auto* cross = h.crosshair.get()) gui.ObjectsWhichYouWantToDisable.emplace_back(&cross->object());
    // Found by position: the rig's third child, then that child's first. Changing the order of a
    // rig's children would make this pick a different object.
    gui.fpsCam = rig->transform().child(2)->child(0)->object().getComponent<eng::Camera>();
    gui.zoomSlider = h.zoomSlider;
    gui.InstructionsPanel = panels.instructions;
    gui.PauseMenuPanel = panels.pause;
    gui.gameOverPanel = panels.gameOver;
    gui.gameOverReason = panels.gameOverReason;
    gui.levelCompletePanel = panels.levelComplete;
    gui.rewardText = panels.completeReward;
    gui.hitsText = panels.completeHits;
    gui.pausebut = h.pauseButton;
    gui.actionCam = &actionCam;
    gui.Crosshair = h.crosshair;
    gui.Notification = h.notificationCanvas->getComponent<eng::Canvas>();
    gui.GamePlay = h.gameplayCanvas->getComponent<eng::Canvas>();
    gui.sNewWeaponUnlocked = panels.notice;
    gui.sSceneFadeInOut = h.fade->getComponent<SceneFadeInOut>();
    panels.notice->object().setActive(false);
    auto& capture = s.createObject("PointerCapture").addComponent<PointerCapture>();
    // Add a further panel here or with the hints below, before the loop that passes the list on to
    // each SelfDamage.
    capture.panels = {panels.pause,
                      panels.gameOver,
                      panels.levelComplete,
                      panels.instructions,
                      eng::Ref<Object>(&panels.notice->object()),
                      eng::Ref<Object>(&panels.controls->object())};
    // The tutorial's hints with a NEXT button want the pointer too.
    if (auto* tut = managerObj.getComponent<TutorialHandler>())
        for (const eng::Ref<Object>& hint : {tut->one, tut->two, tut->three, tut->four})
            capture.panels.push_back(hint);
    // The hit's red flash stays off the panels.
    for (Object* r : sniperRigs)
        if (auto* harm = r->getComponent<SelfDamage>()) harm->panels = capture.panels;
    // The handler captures a handle, not a raw pointer, and asks it again at each click, so a
    // panel that has gone makes the click do nothing.
    eng::Ref<ControlsSettingsPanel> controlsPanel = panels.controls;
    if (auto* b = panels.pauseControls.get())
        b->onClick.add([controlsPanel] {
            if (auto* p = controlsPanel.get()) p->Open();
        });

    eng::Ref<GUIManager> guiRef(&gui);
    // Ties a button to one action of the GUI manager. A missing button is skipped at once; the
    // manager is looked up at each click, and the action is dropped if it is no longer there.
    auto on = [](eng::Ref<eng::Button> b, std::function<void(GUIManager&)> f, eng::Ref<GUIManager> g) {
        if (auto* btn = b.get())
            btn->onClick.add([g, f] {
                if (auto* x = g.get()) f(*x);
            });
    };
    on(
        h.pauseButton->getComponent<eng::Button>(), [](GUIManager& g) { g.PauseMenu(); }, guiRef);
    on(
        panels.resume, [](GUIManager& g) { g.Resume(); }, guiRef);
    for (auto b : {panels.pauseReplay, panels.overReplay, panels.completeReplay})
        on(
            b, [](GUIManager& g) { g.Replay(); }, guiRef);
    for (auto b : {panels.pauseHome, panels.overHome, panels.completeHome})
        on(
            b, [](GUIManager& g) { g.Home(); }, guiRef);
    on(
        panels.completeNext, [](GUIManager& g) { g.NextLevel(); }, guiRef);
    // Captured separately, because the action is handed only the manager and closePanel needs to
    // know which panel to close.
    eng::Ref<eng::Object> help = panels.instructions;
    on(
        panels.instructionsClose, [help](GUIManager& g) { g.closePanel(help.get()); }, guiRef);
    eng::Ref<NewWeaponUnlocked> notice = panels.notice;
    if (auto* ok = panels.noticeOk.get())
        ok->onClick.add([notice] {
            if (auto* n = notice.get()) n->BtnHome();
        });
    if (auto* slider = h.zoomSlider.get()) {
        eng::Ref<eng::Slider> sl(slider);
        // The new value passed in is ignored, since ChangeZoom takes the slider itself.
        slider->onValueChanged.add([guiRef, sl](float) {
            if (auto* g = guiRef.get())
                if (auto* x = sl.get()) g->ChangeZoom(*x);
        });
    }
    if (auto* timer = h.countdown->getComponentInChildren<Timer>(true)) timer->clockAnim = h.clockAnim;

    // The bot's object is created only when a mode is set, so ordinary play carries none of it.
    if (HuntingBot::mode != HuntingBot::Mode::Off) s.createObject("HuntingBot").addComponent<HuntingBot>();

    eng::Ref<TextTyper> typerRef(&typer);
    eng::Ref<Object> managerRef(&managerObj);
    // The briefing is put away first, then the tutorial is told by a message to the manager
    // object, so no pointer to its handler is needed here.
    h.briefingButton->getComponent<eng::Button>()->onClick.add([typerRef, managerRef] {
        if (auto* t = typerRef.get()) t->DeActive();
        if (auto* m = managerRef.get()) m->sendMessage(TutorialHandler::Calls::PanelShow);
    });
    eng::Ref<GameManager> gmRef(&gm);
    h.infraredButton->onClick.add([gmRef, guiRef] {
        // Not while the game stands still behind the pause panel.
        if (auto* g = guiRef.get(); g && g->pause) return;
        if (auto* g = gmRef.get()) g->InfraredFunc();
    });
}

} // namespace

// Templates go in before the scene, so the names its spawners use are already registered when
// buildGameplay runs.
void registerGameplayScene() {
    rigs::registerTemplates();
    animals::registerTemplates();
    predators::registerTemplates();
    slowbullet::registerTemplates();
    eng::SceneRegistry::add(kGameplaySceneIndex, kGameplaySceneName, buildGameplay);
}

} // namespace game
