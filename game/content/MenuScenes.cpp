/*
 * Builds the start-up scene and enters it in the scene registry together with the menu scene. The
 * start-up scene is a view over the hunting grounds' terrain and sky with a canvas of text on top.
 * The builder only places things: what happens after that is left to the components it adds last.
 */
#include "game/content/MenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/MenuBot.h"
#include "game/content/Content.h"
#include "game/content/HudKit.h"
#include "game/content/MenuScene.h"
#include "game/content/SceneDressing.h"
#include "game/content/Splash.h"
#include "game/content/World.h"
#include "game/frontend/InitializeAnalytics.h"

namespace game {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using namespace hud::kit;

void buildStartup(Scene& s) {
    // Comes first, so the worker thread is already busy while the rest of the scene is built and
    // the splash shows.
    menu::prepare();
    world::buildSky(s);
    menu::addGround(s);
    Object& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFieldOfView(55.f);
    // Looks along +y, from y -120 towards y 40, from 14 above the ground down to a point 4 above
    // it.
    cam.transform().setPosition(world::onGround(0, -120, 14));
    cam.transform().lookAt(world::onGround(0, 40, 4));
    dressing::addCloudBand(s);
    Object& c = canvas(s, "Splash", 0);
    Object& title = element(s, c, "Title", Vec2(0.5f), Vec2(0, 40), Vec2(900, 140));
    text(title, "LONGSHOT", 110, eng::TextAlign::MiddleCenter, kAccent);
    Object& sub = element(s, c, "Subtitle", Vec2(0.5f), Vec2(0, -50), Vec2(900, 50));
    text(sub, "a wildlife hunting game", 32, eng::TextAlign::MiddleCenter);
    Object& hint = element(s, c, "Hint", Vec2(0.5f, 0.f), Vec2(0, 60), Vec2(900, 40));
    text(hint, "press any key", 24, eng::TextAlign::MiddleCenter);
    c.addComponent<Splash>();
    s.createObject("Analytics").addComponent<InitializeAnalytics>();
    if (MenuBot::active) s.createObject("MenuBot").addComponent<MenuBot>();
}

} // namespace

void registerMenuScenes() {
    eng::SceneRegistry::add(kStartupSceneIndex, "StartUp", buildStartup);
    eng::SceneRegistry::add(kMenuSceneIndex, "Menu", menu::build);
}

} // namespace game
