#include "game/content/MenuScenes.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/content/Content.h"
#include "game/content/HudKit.h"
#include "game/content/LevelSelect.h"
#include "game/content/Splash.h"
#include "game/content/RifleKinds.h"
#include "game/content/Tuning.h"
#include "game/content/World.h"

namespace game {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec4;
using namespace hud::kit;

void backdrop(Scene& s) {
    world::buildSky(s);
    world::buildTerrain(s);
    Object& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFieldOfView(55.f);
    cam.transform().setPosition(world::onGround(0, -120, 14));
    cam.transform().lookAt(world::onGround(0, 40, 4));
}

void buildStartup(Scene& s) {
    backdrop(s);
    Object& c = canvas(s, "Splash", 0);
    Object& title = element(s, c, "Title", Vec2(0.5f), Vec2(0, 40), Vec2(900, 140));
    text(title, "LONGSHOT", 110, eng::TextAlign::MiddleCenter, kAccent);
    Object& sub = element(s, c, "Subtitle", Vec2(0.5f), Vec2(0, -50), Vec2(900, 50));
    text(sub, "a wildlife hunting game", 32, eng::TextAlign::MiddleCenter);
    c.addComponent<Splash>();
}

void buildMenu(Scene& s) {
    backdrop(s);
    Object& c = canvas(s, "Menu", 0);
    Object& bg = element(s, c, "Panel", Vec2(0.5f), Vec2(0), Vec2(1000, 600));
    image(bg, kPanel);
    Object& title = element(s, bg, "Title", Vec2(0.5f, 1.f), Vec2(0, -50), Vec2(900, 70));
    text(title, "CHOOSE YOUR HUNT", 48, eng::TextAlign::MiddleCenter, kAccent);
    auto& menu = c.addComponent<LevelSelect>();
    eng::Ref<LevelSelect> ref(&menu);
    for (int i = 0; i < 12; ++i) {
        float x = -375.f + float(i % 6) * 150.f, y = 120.f - float(i / 6) * 100.f;
        Object& b = button(s, bg, "Level", Vec2(0.5f), Vec2(x, y), Vec2(130, 80), std::to_string(i + 1), kAccent);
        auto* btn = b.getComponent<eng::Button>();
        menu.levelButtons.emplace_back(btn);
        btn->onClick.add([ref, i] {
            if (auto* m = ref.get()) m->pickLevel(i + 1);
        });
    }
    for (int k = 0; k < int(rifles::kAll.size()); ++k) {
        float x = -330.f + float(k) * 220.f;
        Object& b = button(s, bg, "Rifle", Vec2(0.5f), Vec2(x, -110), Vec2(200, 64),
                           std::string(rifles::kAll[size_t(k)].name), Vec4(0.25f, 0.3f, 0.26f, 1));
        auto* btn = b.getComponent<eng::Button>();
        menu.rifleButtons.emplace_back(btn);
        btn->onClick.add([ref, k] {
            if (auto* m = ref.get()) m->pickRifle(k + 1);
        });
    }
    Object& rifle = element(s, bg, "Chosen", Vec2(0.5f, 0.f), Vec2(-220, 60), Vec2(420, 50));
    menu.chosenRifle = &text(rifle, "", 30, eng::TextAlign::MiddleCenter);
    Object& coins = element(s, bg, "Coins", Vec2(0.5f, 0.f), Vec2(250, 60), Vec2(360, 50));
    menu.coins = &text(coins, "", 30, eng::TextAlign::MiddleCenter, kAccent);
}

} // namespace

void registerMenuScenes() {
    eng::SceneRegistry::add(kStartupSceneIndex, "StartUp", buildStartup);
    eng::SceneRegistry::add(kMenuSceneIndex, "Menu", buildMenu);
}

} // namespace game
