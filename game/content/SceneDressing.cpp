/*
 * Adds small animated details to scenes, HUD panels and hit effects that are already built. Each
 * helper creates child objects, gives them a mesh, light, particle system or sound, and attaches a
 * small behaviour component that does the moving from then on. Environment details are placed by
 * finding groups by object name, while the HUD part works from references and skips whatever is
 * absent. Meshes, textures and the bird call are generated on first use and shared afterwards, but
 * materials are made anew for each object.
 */
#include "game/content/SceneDressing.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/content/Hud.h"
#include "game/content/HudKit.h"
#include "game/content/Panels.h"
#include "game/content/World.h"
#include "game/utilities/GosEnableDisableHandler.h"
#include "game/utilities/Lightflicker.h"
#include "game/utilities/Ovik_rotation.h"
#include "game/utilities/SideScrolling.h"
#include "game/utilities/UnscaledTimeParticle.h"
#include "game/utilities/bloodUvscroller.h"
#include "game/utilities/justthisbut.h"
#include "game/utilities/offsetmove.h"
#include "game/utilities/randompitch.h"
#include "game/utilities/zzzTest.h"

#include <cmath>
#include <memory>
#include <vector>

namespace game::dressing {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using PT = eng::ProceduralTextures;

namespace {

// Where the pond and the bird calls go: open woodland clear of the levels' sight lines.
const Vec2 kPond{-95.f, -70.f};
constexpr float kPondSize = 18.f;
const Vec2 kBirdPerches[] = {{-80, -40}, {30, 60}, {-40, 120}, {90, -90}, {120, 40}};
constexpr float kBeaconSpeed = 60.f;  // degrees per second
const Vec3 kSailTurn{0.f, 0.f, 1.5f}; // degrees per frame
constexpr float kWoundStep = 0.03f;   // seconds between streak steps
const Vec2 kWoundRate{0.25f, 0.f};    // four steps run the streak's width

// Returns a new material on each call, so a component that scrolls one surface's texture does not
// move another's. Culling is off because the quads are single flat sheets that would vanish when
// seen from behind.
std::shared_ptr<eng::Material> unlit(const std::shared_ptr<eng::Texture>& tex, eng::BlendMode blend) {
    auto m = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
    m->setMainTexture(tex);
    m->blend = blend;
    m->cull = eng::CullMode::Off;
    return m;
}

// Built on the first call and kept for the life of the program; size comes from each object's
// scale. The sheet lies in x and z, which is why its users leave the y scale at 1.
const std::shared_ptr<eng::Mesh>& quad() {
    static auto m = eng::Mesh::share(eng::Mesh::plane(1.f, 1.f));
    return m;
}

const std::shared_ptr<eng::Mesh>& cube() {
    static auto m = eng::Mesh::share(eng::Mesh::box(Vec3(1)));
    return m;
}

// A rising two-tone whistle, a few of them in a row: one bird's call.
std::shared_ptr<eng::AudioClip> birdCall() {
    // The lambda runs once, so all perches play the same clip. Each chirp lasts 0.22 s, and 0.9 s
    // holds four full ones.
    static std::shared_ptr<eng::AudioClip> clip = [] {
        constexpr int rate = 22050;
        std::vector<float> s(size_t(rate * 0.9f), 0.f);
        double phase = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = float(i) / rate;
            // At t = 0.33 the remainder is 0.11, so note is 0.5, the pitch is 3300 Hz and the
            // envelope is about 0.78.
            const float note = std::fmod(t, 0.22f) / 0.22f; // 0..1 within each chirp
            const float f = 2600.f + 1400.f * note;
            // The phase is summed sample by sample because the frequency keeps changing;
            // multiplying the current frequency by t would bend the sweep and jump between chirps.
            phase += 2.0 * 3.14159265 * f / rate;
            // The loudness rises from zero and returns to it at 70% of the chirp. The remaining
            // 0.066 s is silent, which hides the drop from the top pitch back to 2600 Hz.
            const float env = note < 0.7f ? std::sin(note / 0.7f * 3.14159265f) : 0.f;
            s[i] = 0.35f * env * float(std::sin(phase));
        }
        return eng::AudioClip::fromFloatAs16("bird_call", std::move(s), 1, rate);
    }();
    return clip;
}

void lantern(Scene& s, Object& cabin) {
    Object& o = s.createObject("Lantern", &cabin);
    o.transform().setLocalPosition(Vec3(0.f, 2.4f, -2.3f)); // under the eaves, by the door
    o.transform().setLocalScale(Vec3(0.18f, 0.28f, 0.18f));
    auto mat = eng::Material::create(eng::ShaderKind::Lit, Vec4(1.f, 0.8f, 0.4f, 1.f));
    // The point light sits inside the cube and cannot light its outer faces, so the emission is
    // what makes the lantern itself look lit.
    mat->emission = Vec3(1.f, 0.7f, 0.3f);
    o.addComponent<eng::MeshRenderer>(cube(), mat);
    auto& light = o.addComponent<eng::Light>();
    light.type = eng::LightType::Point;
    light.color = Vec3(1.f, 0.75f, 0.4f);
    light.setRange(9.f);
    o.addComponent<Lightflicker>();
}

void chimneySmoke(Scene& s, Object& cabin) {
    Object& o = s.createObject("ChimneySmoke", &cabin);
    o.transform().setLocalPosition(Vec3(1.4f, 3.8f, 0.f));
    // This is a world rotation, so a cabin turned any way round still sends its smoke straight up.
    o.transform().setRotation(eng::math::euler(-90.f, 0.f, 0.f)); // the cone points up
    auto& p = o.addComponent<eng::ParticleSystem>();
    p.rateOverTime = 3.f;
    p.startLifetime = {3.f, 5.f};
    p.startSpeed = {0.4f, 0.8f};
    p.startSize = {0.6f, 1.1f};
    p.sizeOverLifetimeEnd = 3.f;
    p.startColor = Vec4(0.75f, 0.75f, 0.75f, 0.35f);
    p.coneAngle = 10.f;
    p.shapeRadius = 0.2f;
    p.simulationSpace = eng::ParticleSystem::Space::World;
    // At 3 particles a second living at most 5 seconds, about 15 are alive at once, well under the
    // cap.
    p.maxParticles = 40;
    // Smoke from a cabin has nothing to do with the shot: it drifts on while the shot is slowed.
    o.addComponent<UnscaledTimeParticle>();
}

void windmill(Scene& s, Object& cabin) {
    Object& mast = s.createObject("Windmill", &cabin);
    mast.transform().setLocalPosition(Vec3(-4.f, 0.f, 3.f));
    auto wood = eng::Material::create(eng::ShaderKind::Lit, Vec4(0.45f, 0.36f, 0.27f, 1.f));
    // The pole is 6 high and centred at 3, so it runs from the mast's foot to the height of the
    // hub. Its scale sits on the pole alone; on the mast it would stretch the sails too.
    Object& pole = s.createObject("Pole", &mast);
    pole.transform().setLocalPosition(Vec3(0, 3.f, 0));
    pole.transform().setLocalScale(Vec3(0.25f, 6.f, 0.25f));
    pole.addComponent<eng::MeshRenderer>(cube(), wood);
    Object& hub = s.createObject("Sails", &mast);
    hub.transform().setLocalPosition(Vec3(0, 6.f, -0.3f));
    // Two bars crossing at their middles, at 0 and 90 degrees, make the four arms.
    for (int i = 0; i < 2; ++i) {
        Object& sail = s.createObject("Sail", &hub);
        sail.transform().setLocalRotation(eng::math::euler(0.f, 0.f, 90.f * float(i)));
        sail.transform().setLocalScale(Vec3(4.f, 0.35f, 0.05f));
        sail.addComponent<eng::MeshRenderer>(cube(), wood);
    }
    // Turning the hub carries both sails. At 1.5 degrees a frame, a full turn takes 240 frames, so
    // the speed follows the frame rate.
    hub.addComponent<Ovik_rotation>().Speed = kSailTurn;
}

void beacon(Scene& s, Object& tower) {
    // The lamp rides the tower's top and sweeps round; the anchor marks where it sits.
    Object& top = s.createObject("BeaconMount", &tower);
    top.transform().setLocalPosition(Vec3(0.f, 8.8f, 0.f));
    Object& lamp = s.createObject("Beacon", &tower);
    auto& spin = lamp.addComponent<zzzTest>();
    spin.Target = &top;
    spin.Speed = kBeaconSpeed;
    // The tilt is on a child of the lamp so that the spin and the tilt stay separate: the lamp
    // turns, and the beam keeps its 12 degrees while sweeping. At 60 degrees a second, one sweep
    // takes 6 seconds.
    Object& beam = s.createObject("Beam", &lamp);
    beam.transform().setLocalRotation(eng::math::euler(12.f, 0.f, 0.f)); // tipped a little towards the ground
    auto& light = beam.addComponent<eng::Light>();
    light.type = eng::LightType::Spot;
    light.setSpotAngle(25.f);
    light.setRange(60.f);
    light.setIntensity(1.5f);
}

void pond(Scene& s, Object& parent) {
    Object& o = s.createObject("Pond", &parent);
    o.transform().setPosition(world::onGround(kPond.x, kPond.y, 0.06f));
    o.transform().setLocalScale(Vec3(kPondSize, 1.f, kPondSize));
    // The texture is generated once and reused by later calls. Both colours have alpha 0.85, so
    // alpha blending lets a little of the ground show through evenly.
    static auto water = PT::texture(
        PT::noise(128, 128, Vec4(0.12f, 0.3f, 0.38f, 0.85f), Vec4(0.3f, 0.55f, 0.6f, 0.85f), 6.f, 3, 7),
        "pond water");
    o.addComponent<eng::MeshRenderer>(quad(), unlit(water, eng::BlendMode::Alpha));
    o.addComponent<offsetmove>().scrollSpeed = 0.02f;
}

void birds(Scene& s, Object& parent) {
    for (Vec2 p : kBirdPerches) {
        Object& o = s.createObject("BirdCall", &parent);
        o.transform().setPosition(world::onGround(p.x, p.y, 8.f));
        auto& src = o.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        // The source does not start by itself; randompitch receives both the source and the clip.
        src.setPlayOnAwake(false);
        src.setMaxDistance(120.f);
        src.setVolume(0.5f);
        auto& call = o.addComponent<randompitch>();
        call.myaudio = &src;
        call.clip = birdCall();
        // Pitched up and down around the recorded whistle, never as low as a growl.
        call.minpitch = 0.8f;
        // The audible part of a chirp runs from 2600 to 3580 Hz, so these limits move it between
        // 2080 Hz at the lowest and about 4650 Hz at the highest.
        call.maxpitch = 1.3f;
    }
}

} // namespace

// Looks only at direct children, and a missing group is skipped silently. If a group name occurs
// twice, the last one is used. Each call adds a full set of details, so call it once per built
// environment.
void dressEnvironments(Scene& s, Object& environments) {
    Object* settlements = nullptr;
    Object* woods = nullptr;
    for (eng::Transform* c : environments.transform().children()) {
        if (c->object().name() == "Settlements") settlements = &c->object();
        if (c->object().name() == "Woods") woods = &c->object();
    }
    if (settlements) {
        bool first = true;
        // The children are gathered first, so the walk over the hierarchy is finished before any
        // new objects are created.
        std::vector<Object*> cabins, towers;
        for (eng::Transform* c : settlements->transform().children()) {
            if (c->object().name() == "Cabin") cabins.push_back(&c->object());
            if (c->object().name() == "Tower") towers.push_back(&c->object());
        }
        for (Object* cabin : cabins) {
            lantern(s, *cabin);
            chimneySmoke(s, *cabin);
            // Only the first cabin in child order gets the windmill.
            if (first) windmill(s, *cabin);
            first = false;
        }
        for (Object* tower : towers)
            beacon(s, *tower);
    }
    if (woods) {
        pond(s, *woods);
        birds(s, *woods);
    }
}

// The two halves are independent: without a zoom slider or a level-complete panel, that half does
// nothing.
void dressHud(Scene& s, const hud::Hud& h, const hud::Panels& p) {
    using namespace hud::kit;
    if (eng::Slider* slider = h.zoomSlider.get()) {
        // The button goes beside the slider, under the slider's parent, because as a child it
        // would disappear with the slider it folds and could not bring it back. The slider must
        // therefore have a parent.
        Object& fold = button(s, slider->object().transform().parent()->object(), "ZoomFold", Vec2(1.f, 0.5f),
                              Vec2(-50, -185), Vec2(44, 44), "-", kPanel);
        auto& toggle = fold.addComponent<justthisbut>();
        toggle.zoompanel = &slider->object();
        // The callback holds a checked reference to the button's object, so a press after its
        // destruction does nothing.
        eng::Ref<Object> self(&fold);
        fold.getComponent<eng::Button>()->onClick.add([self] {
            if (Object* o = self.get()) o->sendMessage(justthisbut::Calls::zoompanelopen);
        });
    }
    if (Object* complete = p.levelComplete.get()) {
        Object& trophy = element(s, *complete, "Trophy", Vec2(0.5f, 1.f), Vec2(0, -100), Vec2(560, 40));
        text(trophy, "Every animal down. Clean hunting!", 26, eng::TextAlign::MiddleCenter, kAccent);
        // Starts hidden; the handler below switches it on when the panel is enabled.
        trophy.setActive(false);
        auto& onOpen = complete->addComponent<GosEnableDisableHandler>();
        onOpen.ActionAt = GosEnableDisableHandler::OnEnable;
        onOpen.ClsEnableDisableGos.EnableGos = {eng::Ref<Object>(&trophy)};
        // An absent countdown is left out, so the list does not receive an empty reference.
        if (h.countdown) onOpen.ClsEnableDisableGos.DisableGos = {h.countdown};
    }
}

// The streak is created in the effect's own scene as its child, so it moves with the effect and is
// removed with it.
void addWoundStreak(Object& effect) {
    Object& o = effect.scene().createObject("WoundStreak", &effect);
    o.transform().setLocalScale(Vec3(0.12f, 1.f, 0.3f));
    o.transform().setLocalRotation(eng::math::euler(90.f, 0.f, 0.f)); // flat on the struck surface
    static auto streak = PT::texture(
        PT::stripes(64, 16, Vec4(0.5f, 0.02f, 0.02f, 0.9f), Vec4(0.5f, 0.02f, 0.02f, 0.f), 4, false, 0.6f),
        "wound streak");
    o.addComponent<eng::MeshRenderer>(quad(), unlit(streak, eng::BlendMode::Alpha));
    auto& scroll = o.addComponent<bloodUvscroller>();
    scroll.Animtime = kWoundStep;
    scroll.UVoffsetrate = kWoundRate;
}

void addCloudBand(Scene& s) {
    Object& o = s.createObject("CloudBand");
    o.transform().setPosition(Vec3(0.f, 140.f, 260.f));
    o.transform().setRotation(eng::math::euler(-80.f, 0.f, 0.f)); // faces the menu camera, tilted like sky
    o.transform().setLocalScale(Vec3(900.f, 1.f, 200.f));
    // Both colours are white and differ only in alpha, from 0 to 0.55, so the noise shapes the
    // cloud cover while the sky shows through the gaps.
    static auto clouds = PT::texture(
        PT::noise(256, 64, Vec4(1.f, 1.f, 1.f, 0.f), Vec4(1.f, 1.f, 1.f, 0.55f), 5.f, 4, 3), "clouds");
    auto& r = o.addComponent<eng::MeshRenderer>(quad(), unlit(clouds, eng::BlendMode::Alpha));
    auto& scroll = o.addComponent<SideScrolling>();
    scroll.bgRend = &r;
    scroll.bgSpeed = 0.01f;
}

} // namespace game::dressing
