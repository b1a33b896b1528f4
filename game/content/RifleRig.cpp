/*
 * Registers the bullet, shell and muzzle flash templates of every rifle and builds the player rig
 * that holds one rifle. The rig is a walking body with feet, an aim point and a head; the head
 * carries the world camera, a second camera for the weapon, and the rifle itself. Guns refer to
 * their templates by numbered name, so both sides must form names the same way. The HUD has to
 * exist before a rig is built, because the gun is wired to its canvas and crosshair.
 */
#include "game/content/RifleRig.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/AnimalTemplates.h"
#include "game/content/Hud.h"
#include "game/content/PropMeshes.h"
#include "game/content/RifleClips.h"
#include "game/content/RifleKinds.h"
#include "game/content/RifleModel.h"
#include "game/content/Sounds.h"
#include "game/content/Tuning.h"
#include "game/rifle/AP_BulletFollowPreset.h"
#include "game/rifle/CharacterMotor.h"
#include "game/rifle/FPSController.h"
#include "game/rifle/FPSInputController.h"
#include "game/rifle/Footsteps.h"
#include "game/rifle/Gun.h"
#include "game/rifle/GunHanddle.h"
#include "game/rifle/HeadController.h"
#include "game/rifle/MuzzleLookAt.h"
#include "game/rifle/ShellDrop.h"
#include "game/utilities/destroyafter1.h"
#include "game/wildlife/Ovik_Bullet.h"

namespace game::rigs {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

constexpr int kViewModelLayer = 8; // the rifle in the player's hands, drawn by its own camera
constexpr int kPlayerLayer = 29;
constexpr int kAnimalBodyLayer = 11;
constexpr int kStartleLayer = 26;
constexpr float kMuzzleVelocity = 790.f; // m/s

// Starts with all bits set and clears one per listed layer: allBut({8}) gives 0xFFFFFEFF. Layers
// must be 0..31, as a larger shift is undefined.
uint32_t allBut(std::initializer_list<int> layers) {
    uint32_t m = 0xFFFFFFFFu;
    for (int l : layers)
        m &= ~(1u << l);
    return m;
}

// One white material shared by all bullets and shells.
std::shared_ptr<eng::Material> lit() {
    static auto m = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
    return m;
}

std::string name(const char* base, int k) { return std::string(base) + std::to_string(k); }

// Reaches only the children present at the time of the call; objects added later must set their
// own layer.
void setLayerTree(Object& o, int layer) {
    o.setLayer(layer);
    for (auto* c : o.transform().children())
        setLayerTree(c->object(), layer);
}

void registerBullet(int k) {
    // The lambda captures nothing, so the bullets of the four rifles differ in name only. The
    // preset is looked up in the scene of the object being filled, not at registration.
    eng::Templates::add(name("Bullet", k), [](Object& root) {
        root.addComponent<eng::MeshRenderer>(props::bulletMesh(), lit());
        auto& body = root.addComponent<eng::Rigidbody>();
        body.setMass(0.01f);
        auto& bullet = root.addComponent<Ovik_Bullet>();
        bullet.Damage = animals::kBulletDamage;
        bullet.MuzzleVelocity = kMuzzleVelocity;
        // A shot predicted to meet a head is ridden by the bullet-following preset.
        bullet.camFollowPreset = root.scene().findObjectOfType<AP_BulletFollowPreset>();
    });
}

void registerShell(int k) {
    eng::Templates::add(name("Shell", k), [](Object& root) {
        root.addComponent<eng::MeshRenderer>(props::shellMesh(), lit());
        auto& c = root.addComponent<eng::BoxCollider>();
        c.setSize(Vec3(0.012f, 0.012f, 0.05f));
        c.setBounciness(0.4f);
        root.addComponent<eng::Rigidbody>().setMass(0.02f);
        auto& src = root.addComponent<eng::AudioSource>();
        // Fully positional, so the clink comes from where the shell lies, unlike the rifle's own
        // sounds.
        src.setSpatialBlend(1.f);
        src.setPlayOnAwake(false);
        auto& drop = root.addComponent<ShellDrop>();
        drop.Sounds = Sounds::bank().variants("shell_clink");
    });
}

void registerMuzzleFlash(int k) {
    eng::Templates::add(name("MuzzleFlash", k), [](Object& root) {
        auto& p = root.addComponent<eng::ParticleSystem>();
        p.looping = false;
        p.duration = 0.1f;
        // No steady emission: the flash is a single burst of 14 particles, each gone within 0.09
        // s.
        p.rateOverTime = 0.f;
        p.bursts.push_back({});
        p.bursts.back().count = 14;
        p.startLifetime = {0.04f, 0.09f};
        p.startSpeed = {2.f, 6.f};
        p.startSize = {0.05f, 0.14f};
        p.startColor = Vec4(1.f, 0.85f, 0.45f, 1);
        p.startColor2 = Vec4(1.f, 0.55f, 0.2f, 1);
        p.coneAngle = 12.f;
        p.shapeRadius = 0.01f;
        // Particles already emitted stay where they are in the world when the rifle moves on.
        p.simulationSpace = eng::ParticleSystem::Space::World;
        p.sizeOverLifetimeEnd = 0.3f;
        root.setLayer(kViewModelLayer);
        root.addComponent<destroyafter1>(); // a flash is over in a fraction of a second
    });
}

// The rifle in the hands: mesh, bolt and magazine joints for the clips, shell port and muzzle.
Object& buildRifle(Scene& s, Object& head, int k, const hud::Hud& hud, eng::Camera& view) {
    // Unchecked index: k must be 1..4.
    const rifles::Rifle& t = rifles::kAll[size_t(k - 1)];
    Object& rifle = s.createObject(name("Rifle", k), &head);
    // Held low and to the right; scaled down so the whole rifle sits inside the view model's camera.
    rifle.transform().setLocalPosition(Vec3(0.13f, -0.14f, 0.42f));
    rifle.transform().setLocalScale(Vec3(0.55f));
    rifles::buildModel(s, rifle, k); // body, scope and muzzle holders, bolt, magazine
    Object& shellSpawn = s.createObject("ShellSpawn", &rifle);
    shellSpawn.transform().setLocalPosition(Vec3(0.03f, 0.03f, -0.02f));
    Object& muzzle = s.createObject("MuzzlePoint", &rifle);
    // Same point as the model's muzzle holder, 0.70 along the rifle for Hunter. After the 0.55
    // scale and the 0.42 offset it lies about 0.805 ahead of the head.
    muzzle.transform().setLocalPosition(Vec3(0, 0.01f, 0.15f + t.look.barrel));
    Object& vfx = s.createObject("MuzzleVfx", &muzzle);
    auto& vfxLight = vfx.addComponent<eng::ParticleSystem>();
    vfxLight.rateOverTime = 40.f;
    vfxLight.startLifetime = {0.1f, 0.2f};
    vfxLight.startSpeed = {0.5f, 1.f};
    vfxLight.startSize = {0.03f, 0.06f};
    vfxLight.startColor = Vec4(1.f, 0.8f, 0.5f, 0.8f);
    vfx.addComponent<MuzzleLookAt>(); // keeps the smoke pointing at what the rifle aims at
    // The emitter runs at a steady rate, so it starts inactive and gives off particles only once
    // something activates it.
    vfx.setActive(false);

    auto& src = rifle.addComponent<eng::AudioSource>();
    src.setSpatialBlend(0.f);
    src.setPlayOnAwake(false);

    auto& anim = rifle.addComponent<eng::Animation>();
    // Needs the model built above, since the bolt and magazine joints are found by name. Recoil is
    // set before the clips are made because the shot clip stores it in its keys: 0.05 for Hunter,
    // 0.08 for Thunder.
    auto rig = RifleClips::rig(rifle);
    rig.recoil = t.recoil;
    anim.addClip("Idle", RifleClips::idle(rig));
    // A semi-automatic rifle gets a shorter kick, peaking at 0.025 s instead of 0.04 s.
    anim.addClip("Shoot", RifleClips::shoot(rig, t.semiAuto ? 0.25f : 0.4f));
    anim.addClip("Bolt", RifleClips::bolt(rig, 0.9f));
    anim.addClip("Reload", RifleClips::reload(rig, 2.f));
    anim.setDefaultClip("Idle");

    auto& gun = rifle.addComponent<Gun>();
    // The gun stores template names rather than objects, so the number must agree with the one
    // used at registration.
    gun.Bullets = name("Bullet", k);
    gun.bulletslow = name("BulletSlow", k);
    gun.Shell = name("Shell", k);
    gun.ShellSpawn = &shellSpawn;
    gun.MuzzlePoint = &muzzle;
    gun.MuzzleFX = name("MuzzleFlash", k);
    gun.MuzzleVfx = &vfx;
    gun.NormalCamera = &view;
    gun.FireRate = t.fireRate;
    gun.CooldownTime = t.cooldown;
    gun.KickPower = t.kick;
    gun.ZoomFOVLists = t.zoomFov;
    gun.Spread = t.spread;
    gun.SemiAuto = t.semiAuto;
    gun.ClipSize = t.clipSize;
    // The rifle starts with a full magazine.
    gun.Clip = t.clipSize;
    auto& bank = Sounds::bank();
    gun.SoundGunFire = bank.get(t.shotSound);
    gun.SoundBoltStart = bank.get("bolt_start");
    gun.SoundBoltEnd = bank.get("bolt_end");
    gun.SoundReloadStart = bank.get("reload_start");
    gun.SoundReloadEnd = bank.get("reload_end");
    // The canvas is dereferenced here, so the HUD must already have one.
    gun.Scopecanvas = &hud::buildScopeOverlay(s, k, *hud.gameplayCanvas);
    gun.gameplayGUI = hud.gameplayGroup;
    gun.Crosshair = hud.crosshair;
    // The set bits are the layers left over after removing this list, which takes out the player,
    // the held rifle and the animals' body and startle layers.
    gun.Ignore = allBut({2, kViewModelLayer, kAnimalBodyLayer, kStartleLayer, kPlayerLayer});
    // Comes after all parts and spawn points exist. A child missed here would stay off the weapon
    // camera's layer and be drawn by the world camera instead.
    setLayerTree(rifle, kViewModelLayer);
    return rifle;
}

} // namespace

void registerTemplates() {
    for (int k = 1; k <= 4; ++k) {
        registerBullet(k);
        registerShell(k);
        registerMuzzleFlash(k);
    }
}

Object& build(Scene& s, int k, const hud::Hud& hud) {
    Object& root = s.createObject(name("Sniper", k));
    root.setTag("Player");
    root.setLayer(kPlayerLayer);
    auto& cc = root.addComponent<eng::CharacterController>();
    // Height 1.8 centred at 0.9 puts the bottom of the body at the root's origin, so the root's
    // position is the ground under the player.
    cc.setHeight(1.8f);
    cc.setRadius(0.35f);
    cc.setCenter(Vec3(0, 0.9f, 0));
    cc.setStepOffset(0.4f);
    auto& motor = root.addComponent<CharacterMotor>();

    // The children are created in a fixed order, noted beside each; inserting one earlier would
    // shift the indices of those after it.
    Object& feet = s.createObject("Feet", &root); // child 0
    feet.transform().setLocalPosition(Vec3(0, 0.3f, 0));
    auto& steps = feet.addComponent<eng::AudioSource>();
    steps.setSpatialBlend(0.f);
    steps.setPlayOnAwake(false);
    steps.setVolume(0.6f);
    auto& headCtl = feet.addComponent<HeadController>();
    headCtl.mask = allBut({2, kPlayerLayer, kAnimalBodyLayer, kStartleLayer, kViewModelLayer});
    headCtl.footaudiosource = &steps;
    auto& bank = Sounds::bank();
    headCtl.footnormal = bank.variants("step_normal");
    headCtl.footdirt = bank.variants("step_dirt");
    headCtl.footwood = bank.variants("step_wood");
    headCtl.footmetal = bank.variants("step_metal");

    Object& aim = s.createObject("AimPoint", &root); // child 1: what the muzzle looks at
    aim.transform().setLocalPosition(Vec3(0, 1.6f, 200.f));

    Object& head = s.createObject("Head", &root); // child 2: turned by the look
    head.transform().setLocalPosition(Vec3(0, 1.65f, 0));
    Object& camObj = s.createObject("MainCamera", &head); // the view camera
    camObj.setTag("MainCamera");
    auto& view = camObj.addComponent<eng::Camera>();
    view.setFieldOfView(tuning::kCameraFov);
    view.setClipPlanes(0.1f, 900.f);
    // The two cameras split the scene: this one skips the held rifle's layer, and the weapon
    // camera draws nothing else.
    view.cullingMask = allBut({kViewModelLayer});
    // Both image effects are attached now but start disabled, ready to be switched on.
    camObj.addComponent<eng::LensDistortion>().setEnabled(false);
    auto& infrared = camObj.addComponent<eng::ColorCorrection>();
    infrared.setLuminanceRamp(eng::ColorCorrection::infraredRamp());
    infrared.setEnabled(false);
    camObj.addComponent<eng::AudioListener>();

    Object& gunCamObj = s.createObject("GunCamera", &head);
    auto& gunCam = gunCamObj.addComponent<eng::Camera>();
    gunCam.depth = 1.f;
    // Clearing depth but not colour keeps the world's picture and lets the rifle be drawn over it,
    // so a nearby wall cannot cut into the barrel. The near plane of 0.02 keeps parts close to the
    // eye visible.
    gunCam.clearFlags = eng::CameraClear::DepthOnly;
    gunCam.cullingMask = 1u << kViewModelLayer;
    gunCam.setFieldOfView(50.f);
    gunCam.setClipPlanes(0.02f, 5.f);

    // Built after the view camera, whose address the gun keeps.
    Object& rifle = buildRifle(s, head, k, hud, view);

    auto& look = root.addComponent<FPSController>();
    look.FPSCamera = &view;
    look.FPSmain = &head;
    look.GunView = &gunCam;
    look.motor = &motor;
    auto& holder = root.addComponent<GunHanddle>();
    holder.FPScamera = &view;
    // Each rig carries a single gun, so changing rifles means using another rig.
    holder.Guns.emplace_back(rifle.getComponent<Gun>());
    root.addComponent<FPSInputController>();
    root.addComponent<Footsteps>().head = &headCtl;

    // Switched off only after everything is wired; the rig stays idle until it is activated.
    root.setActive(false);
    return root;
}

} // namespace game::rigs
