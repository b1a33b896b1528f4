/*
 * Assembles the weapon range's first-person player in code: the body, two cameras, the HUD and one
 * weapon object per row of the gun table. buildPlayer builds the HUD first, then the player and
 * cameras, then passes the shared Rig to buildGun for each table row and hands the results to the
 * inventory. buildGun picks a shooter component by the gun's kind and fills it through layered
 * helpers: handling for any weapon, common on top of it for those with rounds, shooting for those
 * that fire pellets. Layers tie the pieces together, since they decide which camera draws an
 * object and what shots can hit.
 */
#include "game/content/RangePlayer.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/CoilgunShooter.h"
#include "game/arsenal/Disccutter.h"
#include "game/arsenal/FlameThrower.h"
#include "game/arsenal/GenericShooter.h"
#include "game/arsenal/GrenadierShooter.h"
#include "game/arsenal/LMGshooter.h"
#include "game/arsenal/ParticleDamage.h"
#include "game/arsenal/RevolverShooter.h"
#include "game/arsenal/RocketLauncher.h"
#include "game/arsenal/ShotgunShooter.h"
#include "game/arsenal/SniperShooter.h"
#include "game/arsenal/WeaponSelectionBarUI.h"
#include "game/arsenal/akimboShooter.h"
#include "game/arsenal/camerarotate.h"
#include "game/arsenal/gunsway.h"
#include "game/arsenal/knifeWeapon.h"
#include "game/arsenal/playercontroller.h"
#include "game/arsenal/playerrotate.h"
#include "game/arsenal/pushbodies.h"
#include "game/arsenal/raycastfire.h"
#include "game/arsenal/weaponselector.h"
#include "game/content/HudKit.h"
#include "game/content/RangeGunClips.h"
#include "game/content/RangeSpecialTemplates.h"
#include "game/content/RangeTemplates.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponSounds.h"
#include "game/wildlife/BloodScreen.h"

#include <cmath>

namespace game::range {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using weapons::Kind;
namespace kit = hud::kit;
namespace clips = gunclips;

// What the guns share from the rig.
struct Rig {
    Object* player;
    // The main camera's object: guns with recoil kick it, and it is the parent of the weapon
    // camera and the holder.
    Object* camera;
    // Draws the view-model layer alone, with its own field of view and clip planes.
    eng::Camera* weaponCamera;
    // Parent of the weapon objects; the sway component sits here, so all the guns move with it.
    Object* holder;
};

// What shots, flames, the coil beam and the player controller may touch. Leaving out the player's
// own layer and the view-model layer keeps a ray that starts at the eye from ending on the shooter
// or on the gun in hand.
uint32_t shotMask() {
    return eng::Physics::allLayersExcept(
        {eng::Physics::kIgnoreRaycastLayer, kViewModelLayer, kDebrisLayer, kPlayerLayer});
}

// Walks the children that exist at the time of the call. Anything parented under the object later
// keeps its own layer, so call this after the tree is complete.
void setLayerTree(Object& o, int layer) {
    o.setLayer(layer);
    for (auto* c : o.transform().children())
        setLayerTree(c->object(), layer);
}

// Dark red picture for the hurt overlay, clear in the middle and denser towards the corners. It is
// painted on the first call and the same texture is returned afterwards, so a change made to it
// shows wherever it is used.
std::shared_ptr<eng::Texture> bloodVignette() {
    static auto t = [] {
        const int n = 128;
        eng::Image img(n, n, 0u);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half-pixel shift samples pixel centres, which keeps the picture symmetric:
                // column 0 gives about -0.992 and column 127 about 0.992.
                const float dx = (float(x) + 0.5f) / n * 2.f - 1.f, dy = (float(y) + 0.5f) / n * 2.f - 1.f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Clear up to a radius of 0.55, opaque from 1.15. The middle of an edge (r about
                // 0.99) gets roughly 0.74, while a corner (r about 1.40) exceeds 1 and needs the
                // clamp, or the cast to a byte below would overflow.
                const float a = std::clamp((r - 0.55f) / 0.6f, 0.f, 1.f);
                img.set(x, y, 150, 8, 6, uint8_t(255.f * a));
            }
        return eng::Texture::create(std::move(img), "blood_vignette");
    }();
    return t;
}

// White heart on a clear ground, painted once and shared like the vignette.
std::shared_ptr<eng::Texture> heartPicture() {
    static auto t = [] {
        const int n = 64;
        eng::Image img(n, n, 0u);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The classic heart curve (x² + y² - 1)³ - x² y³ <= 0, y up.
                const float u = (float(x) + 0.5f) / n * 2.6f - 1.3f, v = (float(y) + 0.5f) / n * 2.6f - 1.2f;
                // Near the middle u is 0.02 and v 0.12, so a is about -0.985 and its cube is
                // negative: inside, painted white. At pixel (0, 0) a is about 2.03 and the whole
                // expression is well above zero, so the pixel keeps the clear fill.
                const float a = u * u + v * v - 1.f;
                if (a * a * a - u * u * v * v * v <= 0.f) img.set(x, y, 255, 255, 255, 255);
            }
        return eng::Texture::create(std::move(img), "heart");
    }();
    return t;
}

// Adds a new source on each call, so calling it twice on one object gives two independent voices.
// With no spatial blend the sound ignores distance, as fits things held at the listener.
eng::AudioSource& source2d(Object& o) {
    auto& s = o.addComponent<eng::AudioSource>();
    s.setSpatialBlend(0.f);
    s.setPlayOnAwake(false);
    return s;
}

// Gives the ray firer its hit mask and an impact template per surface. Each gun has its own ray
// firer, so each needs this call.
void raycaster(raycastfire& f) {
    f.mask = shotMask();
    f.impactblood = kImpactBlood;
    f.impactnormal = kImpactNormal;
    f.impactconcrete = kImpactConcrete;
    f.impactdirt = kImpactDirt;
    f.impactwood = kImpactWood;
    f.impactwater = kImpactWater;
    f.impactmetal = kImpactMetal;
    f.impactglass = kImpactGlass;
    f.impactmelee = kImpactMelee;
    f.impactnodecal = kImpactNodecal;
}

// Makes the muzzle's spark burst and leaves it stopped; the gun that receives it has to play it.
// It hangs beside the muzzle under the same parent, so it follows the gun's clips yet is
// unaffected if the muzzle object itself is hidden or turned.
Object& sparks(Scene& s, Object& muzzle) {
    Object& o = s.createObject(
        "MuzzleSparks", muzzle.transform().parent() ? &muzzle.transform().parent()->object() : &muzzle);
    o.transform().setLocalPosition(muzzle.transform().localPosition());
    auto& p = o.addComponent<eng::ParticleSystem>();
    p.playOnAwake = false;
    p.looping = false;
    p.duration = 0.1f;
    // With no steady rate, the ten particles of the single burst are all that one play gives off.
    p.rateOverTime = 0.f;
    p.bursts.push_back({});
    p.bursts.back().count = 10;
    p.startLifetime = {0.04f, 0.1f};
    p.startSpeed = {1.f, 3.f};
    p.startSize = {0.01f, 0.03f};
    p.startColor = Vec4(1.f, 0.85f, 0.45f, 1);
    p.startColor2 = Vec4(1.f, 0.55f, 0.2f, 1);
    p.coneAngle = 15.f;
    p.shapeRadius = 0.005f;
    return o;
}

// The flame: a bright core and a darker, slower tongue of smoke, both landing on what they meet; the core's
// particles hurt it.
void flameStream(Scene& s, Object& nozzle) {
    struct Tongue {
        const char* name;
        Vec4 color, color2;
        // Speed, size and life are upper ends; the loop derives the lower ones from them. The
        // core's speed of 11 becomes a range of 8.8 to 11, its life of 0.5 a range of 0.4 to 0.5
        // seconds.
        float speed, size, life, grow;
        bool hurts;
    };
    const Tongue tongues[] = {
        {"FlameCore", {1.f, 0.85f, 0.4f, 1.f}, {1.f, 0.55f, 0.15f, 1.f}, 11.f, 0.22f, 0.5f, 4.f, true},
        {"FlameSmoke", {0.35f, 0.3f, 0.28f, 0.55f}, {0.8f, 0.3f, 0.1f, 0.6f}, 7.f, 0.2f, 0.8f, 5.f, false}};
    for (const Tongue& t : tongues) {
        Object& o = s.createObject(t.name, &nozzle);
        auto& p = o.addComponent<eng::ParticleSystem>();
        p.playOnAwake = false;
        // No rate and no burst are set, so as built a tongue emits nothing even while playing; the
        // rate must be raised for the flame to show.
        p.rateOverTime = 0.f;
        p.startLifetime = {0.8f * t.life, t.life};
        p.startSpeed = {0.8f * t.speed, t.speed};
        p.startSize = {0.6f * t.size, t.size};
        p.startColor = t.color;
        p.startColor2 = t.color2;
        p.coneAngle = 6.f;
        p.shapeRadius = 0.01f;
        p.drag = 1.f;
        p.gravityModifier = -0.15f; // the heat lifts it
        // Flames already in the air keep their path when the player turns, instead of swinging
        // round with the nozzle.
        p.simulationSpace = eng::ParticleSystem::Space::World;
        p.sizeOverLifetimeEnd = t.grow;
        p.collisions = true;
        // The same mask as the bullets, so the stream passes through the player and the gun it
        // comes from.
        p.collidesWith = shotMask();
        // A hit costs a particle part of its life, so the flame licks along a surface for a moment
        // rather than vanishing on contact.
        p.lifetimeLoss = 0.6f;
        if (t.hurts) {
            // The core glows: drawn additively, it brightens what is behind it.
            static auto glow = [] {
                // Built once and shared by the flame cores; changing this material changes it for
                // all of them.
                auto m = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
                m->blend = eng::BlendMode::Additive;
                auto dot = eng::ProceduralTextures::texture(
                    eng::ProceduralTextures::radialGradient(32, Vec4(1), Vec4(1, 1, 1, 0)), "flame_dot");
                // Without clamping, filtering at the border of the dot would blend in texels from
                // the opposite side.
                dot->wrap = eng::Texture::Wrap::Clamp;
                m->setMainTexture(dot);
                return m;
            }();
            p.material = glow;
            // The smoke has no such component, so its collisions shape the look and deal no
            // damage.
            o.addComponent<ParticleDamage>().damage = weapons::kFlameParticleDamage;
        }
    }
}

// Puts the system on the given object itself, not on a child as the flame does. The rate is
// already set, so playing it is enough to start the shower.
void cutterSparks(Object& at) {
    auto& p = at.addComponent<eng::ParticleSystem>();
    p.playOnAwake = false;
    p.rateOverTime = 120.f;
    p.startLifetime = {0.15f, 0.35f};
    p.startSpeed = {2.f, 5.f};
    p.startSize = {0.01f, 0.025f};
    p.startColor = Vec4(1.f, 0.9f, 0.5f, 1);
    p.startColor2 = Vec4(1.f, 0.5f, 0.15f, 1);
    p.coneAngle = 35.f;
    p.gravityModifier = 1.f;
    p.simulationSpace = eng::ParticleSystem::Space::World;
}

// The fields every weapon of the kit carries under the same names: bringing it out, putting it away, the
// fidget and the hand grenade thrown from it.
template <class G> void handling(G& g, const Rig& rig, const weapons::Gun& t, eng::AudioSource& main) {
    const auto& snd = weaponsounds::sounds();
    g.player = rig.player;
    g.normalposition = t.normal;
    g.runposition = t.run;
    // Handling sounds go through this source; the report has a separate one, set where each weapon
    // is built.
    g.myAudioSource = &main;
    // These names must match clips that addClips has put on the same weapon's player, which is why
    // both sides take them from the same constants.
    g.readyAnim = clips::kReady;
    g.hideAnim = clips::kHide;
    g.throwAnim = clips::kThrow;
    g.ambientAnim = clips::kFidget;
    g.readySound = snd.ready;
    g.throwSound = snd.grenadeThrow;
    g.weaponcamera = rig.weaponCamera;
    g.grenade = kHandGrenade;
    g.throwforce = weapons::kThrowForce;
    g.throwdelay = weapons::kThrowDelay;
}

// What the guns of the family add: aiming, the melee strike, the dry click and their rounds; each member's
// own fields are set where it is built.
template <class G> void common(G& g, const Rig& rig, const weapons::Gun& t, eng::AudioSource& main) {
    const auto& snd = weaponsounds::sounds();
    // Calls handling itself, so a weapon uses one or the other: the knife and the disc cutter,
    // which carry no rounds here, call handling directly.
    handling(g, rig, t, main);
    g.aimposition = t.aim;
    g.meleeAnim = clips::kMelee;
    g.emptySound = snd.empty;
    g.meleeSound = snd.melee;
    // The cast follows the member's own type, so one template serves shooters that count rounds in
    // whole numbers and those that drain them as fractions.
    g.currentammo = decltype(g.currentammo)(t.magazine);
    g.ammo = decltype(g.ammo)(t.spare);
}

// Copies the ballistics from the table. The launchers skip it because they send out a projectile,
// and the flame and the coil gun because their particles carry the damage.
template <class G> void shooting(G& g, const weapons::Gun& t) {
    g.projectilecount = t.pellets;
    g.spreadNormal = t.spreadNormal;
    g.spreadAim = t.spreadAim;
    // Starts at the hip spread, matching a gun that is brought out unaimed.
    g.inaccuracy = t.spreadNormal;
    g.force = t.force;
    g.damage = t.damage;
    g.range = t.range;
    g.shellejectdelay = t.shellDelay;
}

// The six-chamber reload the revolver and the grenade launcher share: open, a round a chamber, close; the
// cartridges shown in the cylinder when the model has all six.
template <class G> void chamberReload(G& g, const weaponmodels::GunParts& parts) {
    const auto& snd = weaponsounds::sounds();
    g.toreloadAnim = clips::kToReload;
    // Chambers count from 1 while the cartridge list counts from 0, so bullet1 pairs with
    // chamber(1) and cartridges[0].
    g.reloadB1Anim = clips::chamber(1);
    g.reloadB2Anim = clips::chamber(2);
    g.reloadB3Anim = clips::chamber(3);
    g.reloadB4Anim = clips::chamber(4);
    g.reloadB5Anim = clips::chamber(5);
    g.reloadB6Anim = clips::chamber(6);
    g.reloadlastAnim = clips::kReloadLast;
    g.toreloadSound = snd.cylinderOpen;
    g.reloadonceSound = snd.shellIn;
    g.reloadlastSound = snd.cylinderClose;
    // A model with any other number of cartridges leaves the bullet fields as they were, and the
    // reload clips are set all the same. The test also keeps the indexing inside the list.
    if (parts.cartridges.size() == 6) {
        g.bullet1 = parts.cartridges[0], g.bullet2 = parts.cartridges[1], g.bullet3 = parts.cartridges[2];
        g.bullet4 = parts.cartridges[3], g.bullet5 = parts.cartridges[4], g.bullet6 = parts.cartridges[5];
    }
}

// Where rockets and slugs leave: at the model's muzzle, but on the weapon object itself, so the clips that
// turn the model (the fidget, the kick) never turn the launch off the aim.
Object* launchPoint(Scene& s, Object& weapon, const weaponmodels::GunParts& parts) {
    // Null means the model has no launch mark; the launcher then receives a null projectilepos.
    if (!parts.launch || !parts.model) return nullptr;
    Object& o = s.createObject("LaunchPoint", &weapon);
    // The mark's position is in the model's space, but the new object hangs on the unscaled
    // weapon, so the scale is applied by hand: a mark at z 2 on a model scaled by 0.5 lands at z
    // 1. The model's own offset and rotation are not counted, so the mark must be its direct child
    // and the model must rest at the weapon's origin, unturned.
    o.transform().setLocalPosition(parts.launch->transform().localPosition() *
                                   parts.model->transform().localScale());
    return &o;
}

// Builds one weapon under the holder and returns it; the scene owns it. The order matters: model
// first, then the clips keyed on its joints, then the sources, ray firer and shooter, and the
// layers last, once all the children exist.
Object& buildGun(Scene& s, const Rig& rig, const weapons::Gun& t) {
    const auto& snd = weaponsounds::sounds();
    Object& weapon = s.createObject(t.name, rig.holder);
    weapon.transform().setLocalPosition(t.normal);
    const weaponmodels::GunParts parts = weaponmodels::build(s, weapon, t.kind);
    auto& anim = weapon.addComponent<eng::Animation>();
    // Nothing plays by itself, so the shooter decides when the bring-out clip runs.
    anim.setPlayAutomatically(false);
    clips::addClips(anim, weapon, t);
    auto& main = source2d(weapon);
    // Separate from the main source so that a reload or dry click does not have to share a voice
    // with the report.
    auto& shot = source2d(weapon);
    Object& rayObj = s.createObject("RayFirer", &weapon);
    rayObj.transform().setLocalPosition(-t.normal); // the camera's own position when held normally
    raycaster(rayObj.addComponent<raycastfire>());

    // Null when the model has no muzzle. The sparks stay on the view-model layer with the gun,
    // unlike the flame and the beam.
    Object* flashParticles = parts.muzzle ? &sparks(s, *parts.muzzle) : nullptr;
    // What every single-barrelled gun takes from the rig: its report's source, the muzzle and its flash, the
    // camera its recoil kicks and the ray it fires along.
    auto barrel = [&](auto& g) {
        g.fireAudioSource = &shot;
        g.muzzle = parts.muzzle;
        g.particlesmuzzle = flashParticles;
        g.recoilCamera = rig.camera;
        g.rayfirer = &rayObj;
    };
    // Each case adds the shooter, applies the shared helpers and then sets what is its own. A new
    // kind needs a case here, or its weapon will have a model and clips but no component to fire
    // it.
    switch (t.kind) {
    case Kind::Pistols: {
        // A pair has two muzzles, ports and sources, so the barrel helper does not fit and the
        // fields are set one by one.
        auto& g = weapon.addComponent<akimboShooter>();
        common(g, rig, t, main);
        shooting(g, t);
        // The second hand gets its own source, so one pistol's report can ring on while the other
        // fires.
        auto& shot2 = source2d(weapon);
        g.fireAudioSource1 = &shot;
        g.fireAudioSource2 = &shot2;
        g.fireSound = snd.shotPistol;
        g.fireAnim1 = clips::kFireRight;
        g.fireAnim2 = clips::kFireLeft;
        g.fireAnimSpeed = t.fireSpeed;
        g.muzzle1 = parts.muzzle;
        g.muzzle2 = parts.muzzle2;
        g.particlesmuzzle1 = flashParticles;
        g.particlesmuzzle2 = parts.muzzle2 ? &sparks(s, *parts.muzzle2) : nullptr;
        g.shellPos1 = parts.port;
        g.shellPos2 = parts.port2;
        g.shell = kCase;
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.magIn;
        g.recoilCamera = rig.camera;
        g.rayfirer = &rayObj;
        break;
    }
    case Kind::Revolver: {
        auto& g = weapon.addComponent<RevolverShooter>();
        common(g, rig, t, main);
        barrel(g);
        shooting(g, t);
        g.fireSound = snd.shotRevolver;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        g.shellPos = parts.port;
        g.shell = kCase;
        chamberReload(g, parts);
        break;
    }
    case Kind::Rifle: {
        auto& g = weapon.addComponent<GenericShooter>();
        common(g, rig, t, main);
        barrel(g);
        shooting(g, t);
        g.fireSound = snd.shotRifle;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        g.shellPos = parts.port;
        g.shell = kCase;
        g.clipShell = parts.magazine;
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.magIn;
        break;
    }
    case Kind::Shotgun: {
        auto& g = weapon.addComponent<ShotgunShooter>();
        common(g, rig, t, main);
        barrel(g);
        shooting(g, t);
        g.fireSound = snd.shotShotgun;
        // Unlike its neighbours the shotgun is given no fireAnimSpeed, so the table's fireSpeed
        // has no effect on it here.
        g.fireAnim = clips::kFire;
        g.shellPos = parts.port;
        g.shell = kShotgunCase;
        // The pump and the sniper's bolt use the same clip name; addClips receives the gun and can
        // key the motion to suit.
        g.pumpAnim = clips::kCycle;
        g.toreloadAnim = clips::kToReload;
        g.reloadonceAnim = clips::kReloadOnce;
        g.reloadlastAnim = clips::kReloadLast;
        g.reloadlastpumpAnim = clips::kReloadLastPump;
        g.pumpSound = snd.pump;
        g.reloadonceSound = snd.shellIn;
        break;
    }
    case Kind::Sniper: {
        auto& g = weapon.addComponent<SniperShooter>();
        common(g, rig, t, main);
        barrel(g);
        shooting(g, t);
        g.fireSound = snd.shotSniper;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        g.shellPos = parts.port;
        g.shell = kCase;
        g.clipShell = parts.magazine;
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.magIn;
        g.boltAnim = clips::kCycle;
        g.boltSound = snd.boltWork;
        g.aimFOV = 25.f; // the scope's closer look
        // For scale, buildPlayer sets the weapon camera to 32 degrees and the main camera to 65.
        g.weaponaimFOV = 14.f;
        break;
    }
    case Kind::Lmg: {
        auto& g = weapon.addComponent<LMGshooter>();
        common(g, rig, t, main);
        barrel(g);
        shooting(g, t);
        g.fireSound = snd.shotMg;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        g.shellPos = parts.port;
        g.shell = kCase;
        g.reloadAnim = clips::kReload;
        // A second reload clip, which no other gun here receives.
        g.reloadBAnim = clips::kReloadShort;
        g.reloadSound = snd.magIn;
        g.chainAnim = clips::kChain;
        g.chainSound = snd.beltRattle;
        // The seven rounds of the belt that hang in view. As with the chambers, another count
        // leaves the fields untouched.
        if (parts.cartridges.size() == 7) {
            g.bullet1 = parts.cartridges[0], g.bullet2 = parts.cartridges[1], g.bullet3 = parts.cartridges[2];
            g.bullet4 = parts.cartridges[3], g.bullet5 = parts.cartridges[4], g.bullet6 = parts.cartridges[5];
            g.bullet7 = parts.cartridges[6];
        }
        break;
    }
    case Kind::Rocket: {
        auto& g = weapon.addComponent<RocketLauncher>();
        common(g, rig, t, main);
        // No call to shooting: the shot is a projectile made from a template, so the table's
        // pellets, spread and damage are not used for it.
        barrel(g);
        g.fireSound = snd.shotRocket;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        // The round seen in the tube, a part of the model; the one that flies is the projectile
        // template.
        g.Rocket = parts.loaded;
        g.projectile = kRocket;
        g.projectilepos = launchPoint(s, weapon, parts);
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.rocketLoad;
        break;
    }
    case Kind::Grenadier: {
        auto& g = weapon.addComponent<GrenadierShooter>();
        common(g, rig, t, main);
        barrel(g);
        g.fireSound = snd.shotGrenadier;
        g.fireAnim = clips::kFire;
        g.fireAnimSpeed = t.fireSpeed;
        g.shellPos = parts.port;
        g.shell = kShotgunCase;
        g.projectile = kSlug;
        g.projectilepos = launchPoint(s, weapon, parts);
        // The push comes from a tuning constant, not from the table's force.
        g.projectileForce = weapons::kSlugPush;
        chamberReload(g, parts);
        break;
    }
    case Kind::Flame: {
        auto& g = weapon.addComponent<FlameThrower>();
        common(g, rig, t, main);
        // The same figure as the starting rounds, so the tank begins full. A float keeps the ratio
        // of rounds to capacity from being cut to a whole number.
        g.clipSize = float(t.magazine);
        g.fireAudioSource = &shot;
        g.fireSound = snd.flameRoar;
        g.fireLoopAnim = clips::kFireLoop;
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.magIn;
        g.muzzle = parts.muzzle;
        // This is the nozzle; the particle systems sit on the two children that flameStream adds,
        // so driving the flame means reaching below this object.
        g.fireparticles = parts.flame;
        g.rayfirer = &rayObj;
        if (Object* f = parts.flame) flameStream(s, *f);
        break;
    }
    case Kind::Disc: {
        auto& g = weapon.addComponent<Disccutter>();
        // No rounds, aim pose or melee clip are set for the cutter; it gets the basic handling
        // alone.
        handling(g, rig, t, main);
        g.fireAudioSource = &shot;
        g.fireSound = snd.discMotor;
        g.fireLoopAnim = clips::kFireLoop;
        g.fireEndAnim = clips::kFireEnd;
        g.disc = parts.disc;
        g.discrotatedirection = Vec3(0, 0, 3.f); // 1800 degrees a second at full speed
        g.sparksparticle = parts.sparks;
        g.rayfirer = &rayObj;
        if (Object* sp = parts.sparks) cutterSparks(*sp);
        break;
    }
    case Kind::Knife: {
        auto& g = weapon.addComponent<knifeWeapon>();
        handling(g, rig, t, main);
        g.fireAudioSource = &shot;
        g.fireSound = snd.knifeSlash;
        // Copies the three names into the shooter's own list; a strike added to kStrikes is picked
        // up here, but it also needs a clip.
        g.fireAnims.assign(std::begin(clips::kStrikes), std::end(clips::kStrikes));
        g.rayfirer = &rayObj;
        break;
    }
    case Kind::Coil: {
        auto& g = weapon.addComponent<CoilgunShooter>();
        common(g, rig, t, main);
        g.clipSize = float(t.magazine);
        g.fireAudioSource = &shot;
        g.fireSound = snd.coilHum;
        g.fireLoopAnim = clips::kFireLoop;
        g.reloadAnim = clips::kReload;
        g.reloadSound = snd.magIn;
        g.muzzle = parts.muzzle;
        g.barrel = parts.barrel;
        g.barrelretractz = 0.06f;
        g.clip = parts.spinner;
        g.cliprotatedirection = Vec3(0, 0, 1);
        g.coilparticles = parts.beam;
        g.rayfirer = &rayObj;
        if (Object* beam = parts.beam) {
            auto& p = beam->addComponent<eng::ParticleSystem>();
            p.playOnAwake = false;
            // As with the flame, nothing comes out until the rate is raised or particles are
            // emitted by hand.
            p.rateOverTime = 0.f;
            p.startLifetime = {0.6f, 0.8f};
            // Together with the lifetime this sets the reach: 70 for 0.6 seconds gives 42 units,
            // 80 for 0.8 seconds gives 64. Changing either one changes how far the coil gun can
            // hurt.
            p.startSpeed = {70.f, 80.f};
            p.startSize = {0.05f, 0.09f};
            p.startColor = Vec4(0.4f, 0.9f, 1.f, 1);
            p.startColor2 = Vec4(0.8f, 1.f, 1.f, 1);
            p.coneAngle = 0.6f;
            p.shapeRadius = 0.005f;
            p.simulationSpace = eng::ParticleSystem::Space::World;
            p.collisions = true;
            p.collidesWith = shotMask();
            // The full loss ends a particle at its first hit, where the flame's particles live on.
            p.lifetimeLoss = 1.f;
            beam->addComponent<ParticleDamage>().damage = weapons::kCoilParticleDamage;
        }
        break;
    }
    }
    // The whole weapon goes to the view-model layer first and the effects are then put back on
    // layer 0. The other way round this call would overwrite them, and the weapon camera would
    // draw them with its narrow view and its far plane of 5.
    setLayerTree(weapon, kViewModelLayer);
    // Beams, flames and sparks fly into the world: the main camera draws them.
    for (Object* o : {parts.beam, parts.flame, parts.sparks})
        if (o) setLayerTree(*o, 0);
    return weapon;
}

// Carries the HUD pieces from buildHud to the components that update them. The pointers do not own
// anything; the scene does.
struct Hud {
    eng::Text* ammo;
    eng::Text* grenades;
    eng::Text* health;
    Object* heart;
    Object* crosshair;
    WeaponSelectionBarUI* bar;
};

// Lays out the HUD and returns what must change during play. Labels and panels that stay as they
// are get no entry in the result.
Hud buildHud(Scene& s) {
    Hud h{};
    Object& canvas = kit::canvas(s, "RangeHud", 5);
    // Crosshair: four ticks around the centre.
    Object& cross = kit::element(s, canvas, "Crosshair", Vec2(0.5f), Vec2(0), Vec2(40, 40));
    // Each pair is an offset and a size. The upper tick, centred at 11 and 10 long, spans 6 to 16,
    // which leaves a clear gap of 6 on each side of the aim point.
    const Vec2 ticks[4][2] = {
        {{0, 11}, {2, 10}}, {{0, -11}, {2, 10}}, {{11, 0}, {10, 2}}, {{-11, 0}, {10, 2}}};
    for (const auto& t : ticks)
        kit::image(kit::element(s, cross, "Tick", Vec2(0.5f), t[0], t[1]), Vec4(1, 1, 1, 0.9f));
    h.crosshair = &cross;

    Object& ammoPanel = kit::element(s, canvas, "AmmoPanel", Vec2(1, 0), Vec2(-130, 50), Vec2(220, 70));
    kit::image(ammoPanel, kit::kPanel);
    // Left empty: the inventory receives this text and the grenade count and has to fill them in.
    h.ammo = &kit::text(kit::element(s, ammoPanel, "Ammo", Vec2(0.5f), Vec2(0, 10), Vec2(200, 36)), "", 30,
                        eng::TextAlign::MiddleRight, kit::kInk);
    h.grenades = &kit::text(kit::element(s, ammoPanel, "Grenades", Vec2(0.5f), Vec2(0, -20), Vec2(200, 22)),
                            "", 18, eng::TextAlign::MiddleRight, kit::kAccent);
    kit::text(kit::element(s, ammoPanel, "GrenadeLabel", Vec2(0.5f), Vec2(-40, -20), Vec2(120, 22)),
              "grenades", 16, eng::TextAlign::MiddleLeft, kit::kAccent);

    Object& healthPanel = kit::element(s, canvas, "HealthPanel", Vec2(0, 0), Vec2(110, 50), Vec2(180, 60));
    kit::image(healthPanel, kit::kPanel);
    Object& heart = kit::element(s, healthPanel, "Heart", Vec2(0, 0.5f), Vec2(34, 0), Vec2(34, 30));
    kit::image(heart, Vec4(1)).texture = heartPicture();
    auto& pump = heart.addComponent<eng::Animation>();
    // A double beat, strong at 0.12 seconds and weaker at 0.45, then a rest. The first and last
    // keys have the same scale, so the loop closes without a jump.
    auto beat = std::make_shared<eng::AnimationClip>("heartpump", eng::WrapMode::Loop);
    beat->addScaleKey("", 0.f, Vec3(1));
    beat->addScaleKey("", 0.12f, Vec3(1.25f));
    beat->addScaleKey("", 0.3f, Vec3(0.95f));
    beat->addScaleKey("", 0.45f, Vec3(1.12f));
    beat->addScaleKey("", 1.f, Vec3(1));
    pump.addClip(beat);
    // Automatic play is not switched off as it is on the guns, so the default clip can start with
    // the object.
    pump.setDefaultClip("heartpump");
    h.heart = &heart;
    h.health = &kit::text(kit::element(s, healthPanel, "Health", Vec2(0.5f), Vec2(24, 0), Vec2(110, 40)),
                          "100", 32, eng::TextAlign::MiddleLeft, kit::kInk);

    // The inventory panel: ten columns, one per digit key.
    Object& bar =
        kit::element(s, canvas, "WeaponSelectionBar", Vec2(0.5f, 1.f), Vec2(0, -90), Vec2(1040, 150));
    kit::image(bar, Vec4(0.05f, 0.06f, 0.05f, 0.6f));
    auto& ui = bar.addComponent<WeaponSelectionBarUI>();
    ui.weaponIconPrefab = kIcon;
    ui.weaponBackgroundColorDefault = Vec4(0.15f, 0.17f, 0.15f, 0.85f);
    ui.weaponBackgroundColorSelected = Vec4(0.93f, 0.73f, 0.28f, 0.95f);
    ui.weaponIconColorDefault = Vec4(0.8f, 0.8f, 0.78f, 1);
    ui.weaponIconColorSelected = Vec4(0.1f, 0.08f, 0.05f, 1);
    // Columns step by 104 and are 96 wide, leaving gaps of 8. The first is centred at -468 and the
    // last at -468 + 936 = 468, so the row spans -516 to 516 inside the 1040 panel.
    for (int c = 0; c < 10; ++c) {
        Object& col = kit::element(s, bar, "Column", Vec2(0.5f, 1.f), Vec2(-468.f + 104.f * float(c), -34),
                                   Vec2(96, 48));
        kit::text(
            kit::element(s, bar, "Key", Vec2(0.5f, 1.f), Vec2(-468.f + 104.f * float(c), -8), Vec2(96, 18)),
            std::to_string((c + 1) % 10), 14, eng::TextAlign::MiddleCenter, kit::kAccent);
        // The order here is the column number, and it must agree with the columns array in
        // buildPlayer, or icons would appear under the wrong key.
        ui.columnTransforms.emplace_back(&col);
    }
    h.bar = &ui;
    return h;
}

} // namespace

// Builds the whole player and returns it, still owned by the scene. Components are created inside
// a beginBuild and endBuild pair, so none of them wakes before its references are filled in.
Object& buildPlayer(Scene& s) {
    // Comes first because the inventory and the controller below take pointers into it.
    const Hud hud = buildHud(s);
    s.beginBuild(); // the inventory finds its weapons when it wakes: build them first
    Object& player = s.createObject("FPSPlayer");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    auto& cc = player.addComponent<eng::CharacterController>();
    cc.setHeight(2.f);
    cc.setRadius(0.4f);
    // Half the height, which puts the capsule's foot at the player's origin; change it together
    // with the height. The eye sits at 1.75, just under the top.
    cc.setCenter(Vec3(0, 1.f, 0));
    cc.setStepOffset(0.35f);
    // One voice for both the inventory's switch sound and the controller's hurt sounds.
    auto& voice = source2d(player);

    Object& camObj = s.createObject("MainCamera", &player);
    camObj.setTag("MainCamera");
    camObj.transform().setLocalPosition(Vec3(0, 1.75f, 0));
    auto& cam = camObj.addComponent<eng::Camera>();
    cam.setFieldOfView(65.f);
    cam.setClipPlanes(0.1f, 600.f);
    // The exact complement of the weapon camera's mask, so no object is drawn by both.
    cam.cullingMask = ~(1u << kViewModelLayer);
    camObj.addComponent<camerarotate>();
    camObj.addComponent<eng::AudioListener>();
    auto& blood = camObj.addComponent<BloodScreen>();
    blood.material = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
    blood.material->setMainTexture(bloodVignette());
    // The overlay starts invisible; the picture is present but fully faded until BloodScreen
    // raises it.
    blood.material->setFloat("_fade", 0.f);
    blood.maxfade = 0.9f;

    Object& wcamObj = s.createObject("WeaponCamera", &camObj);
    auto& wcam = wcamObj.addComponent<eng::Camera>();
    // The higher depth draws this camera after the main one. Clearing depth alone keeps the
    // world's picture behind the gun while letting the gun draw over near walls instead of sinking
    // into them.
    wcam.depth = 1.f;
    wcam.clearFlags = eng::CameraClear::DepthOnly;
    wcam.cullingMask = 1u << kViewModelLayer;
    wcam.setFieldOfView(32.f);
    // The near plane is ten times closer than the main camera's, since the guns are held right at
    // the eye.
    wcam.setClipPlanes(0.01f, 5.f);

    Object& holder = s.createObject("WeaponHolder", &camObj);
    holder.addComponent<gunsway>().root = &camObj;
    // A local handed over by reference; the shooters copy the pointers out of it, so it need not
    // outlive this function.
    const Rig rig{&player, &camObj, &wcam, &holder};

    auto& inv = player.addComponent<weaponselector>();
    inv.AIM = hud.crosshair;
    inv.ammotext = hud.ammo;
    inv.grenadetext = hud.grenades;
    inv.weaponSelectionBar = hud.bar;
    inv.myaudioSource = &voice;
    inv.switchsound = weaponsounds::sounds().weaponSwitch;
    // Slot 9 is weaponIndexColumn0, because the 0 key comes last on the keyboard row. A gun with
    // column 0 goes under key 1, one with column 9 under key 0.
    std::vector<int>* columns[10] = {
        &inv.weaponIndexColumn1, &inv.weaponIndexColumn2, &inv.weaponIndexColumn3, &inv.weaponIndexColumn4,
        &inv.weaponIndexColumn5, &inv.weaponIndexColumn6, &inv.weaponIndexColumn7, &inv.weaponIndexColumn8,
        &inv.weaponIndexColumn9, &inv.weaponIndexColumn0};
    // Weapons and weaponsprites grow in step, so the index n means the same gun in both and in the
    // column lists. If guns 0 and 3 both had column 2, weaponIndexColumn3 would hold 0 and 3. A
    // table column must lie within 0 to 9, as it indexes the array unchecked.
    for (size_t n = 0; n < weapons::kGuns.size(); ++n) {
        const weapons::Gun& t = weapons::kGuns[n];
        inv.Weapons.emplace_back(&buildGun(s, rig, t));
        inv.weaponsprites.push_back(weaponmodels::iconPicture(t.kind));
        columns[t.column]->push_back(int(n)); // rows in table order
    }

    auto& pc = player.addComponent<playercontroller>();
    pc.mycamera = &camObj;
    pc.recoilCamera = &camObj;
    pc.healthtext = hud.health;
    pc.hearticon = hud.heart;
    pc.normalUiColor = Vec4(0.96f, 0.95f, 0.9f, 1);
    pc.damageUiColor = Vec4(0.9f, 0.1f, 0.08f, 1);
    pc.hurtsounds = weaponsounds::sounds().hurt;
    pc.myAudioSource = &voice;
    pc.canclimb = true;
    pc.falldamage = 4.f;
    // The value acts as a take-off speed, not a height: 6 * 6 / (2 * 20) = 0.9.
    pc.jumpHeight = 6.f; // about 0.9 m with the controller's gravity of 20
    pc.Deadplayer = kCorpse;
    pc.mask = shotMask();
    player.addComponent<playerrotate>();
    player.addComponent<pushbodies>();
    // Closes the build after the last component is added; ending it earlier would wake the
    // inventory before its weapons and columns are in place.
    s.endBuild(&player);
    return player;
}

} // namespace game::range
