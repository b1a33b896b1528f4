#include "game/content/MenuScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/HeightField.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/bot/MenuBot.h"
#include "game/content/HudKit.h"
#include "game/content/KillCamPicker.h"
#include "game/content/LevelThumbnails.h"
#include "game/content/MenuBackdrop.h"
#include "game/content/MenuCacheRelease.h"
#include "game/content/MenuPanels.h"
#include "game/content/PropMeshes.h"
#include "game/content/SceneDressing.h"
#include "game/content/Sounds.h"
#include "game/content/World.h"
#include "game/frontend/ControlsSettingsPanel.h"
#include "game/frontend/MenuManager.h"
#include "game/level/LevelIconController.h"

#include <array>
#include <cmath>
#include <future>

namespace game::menu {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec3;

// The backdrop's meshes are the same on every visit: build them once.
struct BackdropMeshes {
    std::shared_ptr<eng::Mesh> ground, groundCoarse;
    std::array<std::shared_ptr<eng::Mesh>, 3> pines, leafy, rocks;
    std::shared_ptr<eng::Material> lit;
};

const BackdropMeshes& meshes() {
    static const BackdropMeshes m = [] {
        BackdropMeshes b;
        b.ground = eng::Mesh::share(world::ground().toMesh());
        b.groundCoarse = eng::Mesh::share(world::ground().toCoarseMesh());
        for (int v = 0; v < 3; ++v) {
            b.pines[size_t(v)] = props::pineTree(v);
            b.leafy[size_t(v)] = props::broadleafTree(v);
            b.rocks[size_t(v)] = props::rock(v);
        }
        b.lit = eng::Material::create(eng::ShaderKind::Lit, eng::Vec4(1));
        return b;
    }();
    return m;
}

// The live backdrop: the hunting grounds with a ring of woods, seen from a slowly circling camera.
Object& backdrop(Scene& s) {
    Object& env = s.createObject("Env");
    env.addComponent<MenuCacheRelease>(); // the level that follows draws none of the menu's own
    world::buildSky(s);
    const BackdropMeshes& m = meshes();
    addGround(s, &env);
    Object& woods = s.createObject("Woods", &env);
    for (int i = 0; i < 90; ++i) {
        const float a = float(i) * 137.5f * eng::math::kDeg2Rad;
        const float r = 45.f + float((i * 37) % 100) * 1.3f;
        const float x = std::sin(a) * r, z = 40.f + std::cos(a) * r;
        const int v = i % 3;
        const auto& mesh = i % 7 == 0 ? m.rocks[size_t(v)] : i % 2 ? m.pines[size_t(v)] : m.leafy[size_t(v)];
        Object& t = s.createObject("Tree", &woods);
        t.transform().setPosition(world::onGround(x, z, i % 7 == 0 ? -0.2f : 0.f));
        t.transform().setRotation(eng::math::euler(0, float(i * 53 % 360), 0));
        t.transform().setLocalScale(Vec3(0.8f + float(i % 5) * 0.1f));
        t.addComponent<eng::MeshRenderer>(mesh, m.lit);
    }
    Object& cam = s.createObject("Main Camera", &env);
    cam.setTag("MainCamera");
    cam.addComponent<eng::Camera>().setFieldOfView(55.f);
    auto& orbit = cam.addComponent<MenuBackdrop>();
    orbit.lookAt = world::onGround(0, 40, 4);
    orbit.onFrame();      // placed before the first frame draws
    env.setActive(false); // the menu switches its backdrop on when it is created
    return env;
}

} // namespace

void releaseGpuCopies() {
    const BackdropMeshes& m = meshes();
    for (const auto& mesh : {m.ground, m.groundCoarse})
        mesh->gpu.release();
    for (const auto* kind : {&m.pines, &m.leafy, &m.rocks})
        for (const auto& mesh : *kind)
            mesh->gpu.release();
    for (int level = 1; level <= 12; ++level)
        if (const auto picture = thumbnails::of(level)) picture->releaseGpuCopy();
}

Object& addGround(Scene& s, Object* parent) {
    Object& ground = s.createObject("Terrain", parent);
    world::drawGround(ground.addComponent<eng::MeshRenderer>(nullptr, meshes().lit), meshes().ground,
                      meshes().groundCoarse);
    return ground;
}

void prepare() {
    // Both caches are function-local statics: a first use on the main thread meanwhile waits for the worker.
    // Statics go in the reverse order they were made, and the worker's future waits for it at exit: the
    // ground the thumbnails read is made first, so it is still there when a quick exit waits.
    world::ground();
    static std::future<void> warming = std::async(std::launch::async, [] {
        Sounds::bank();
        thumbnails::of(1);
    });
    (void)warming;
}

void build(Scene& s) {
    Object& env = backdrop(s);
    dressing::addCloudBand(s);

    // The click sound lives on the scene's light object, where the menu looks for it.
    auto& bank = Sounds::bank();
    Object& light = s.createObject("Directional Light");
    auto& click = light.addComponent<eng::AudioSource>();
    click.setClip(bank.get("ui_click"));
    click.setPlayOnAwake(false);
    Object& music = s.createObject("MenuMusic");
    auto& loop = music.addComponent<eng::AudioSource>();
    loop.setClip(bank.get("menu_music"));
    loop.setLoop(true);
    loop.setVolume(0.6f);
    loop.setPlayOnAwake(true);

    Object& canvas = hud::kit::canvas(s, "Menu", 0);
    // The level map's first-run unlock starts before the controller, so the controller reads level 1 open.
    s.createObject("LevelIconController").addComponent<LevelIconController>();
    Object& managerObj = s.createObject("MenuManager");
    managerObj.setActive(false);
    auto& m = managerObj.addComponent<MenuManager>();
    m.Env = &env;
    buildMainPanel(s, canvas, m);
    buildRiflePanel(s, canvas, m);
    buildLevelPanel(s, canvas, m);
    buildSettingsPanel(s, canvas, m);
    buildKillCamPicker(s, *m.settingsPanel, eng::Vec2(0.5f), eng::Vec2(0, -132));
    // The controls settings open over the settings panel from a button of their own in its corner.
    ControlsSettingsPanel& controls = ControlsSettingsPanel::build(s, canvas);
    eng::Ref<ControlsSettingsPanel> controlsRef(&controls);
    hud::kit::button(s, *m.settingsPanel, "ControlsButton", eng::Vec2(1.f, 1.f), eng::Vec2(-115, -45),
                     eng::Vec2(190, 52), "CONTROLS", eng::Vec4(0.2f, 0.22f, 0.2f, 1))
        .getComponent<eng::Button>()
        ->onClick.add([controlsRef] {
            if (auto* c = controlsRef.get()) c->Open();
        });
    buildBonusPanel(s, canvas, m);
    buildMorePanel(s, canvas, m);
    buildLoadingPanel(s, canvas, m);
    managerObj.setActive(true);

    if (MenuBot::active) s.createObject("MenuBot").addComponent<MenuBot>();
}

} // namespace game::menu
