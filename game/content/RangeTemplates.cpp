/*
 * Registers the templates that the range's weapons and props create while the game runs: surface
 * impacts, ejected cases, the grenade, the explosion, the broken crate, the corpse and the weapon
 * icon. Each register function stores a callback under a name, and the callback later builds the
 * object's parts on the root it is given. Components refer to other templates by name, so the
 * order of registration does not matter as long as everything is registered before the first
 * object is created. registerTemplates is the entry point and also registers the special
 * templates.
 */
#include "game/content/RangeTemplates.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/arsenal/ImpactAudio.h"
#include "game/arsenal/WeaponIconController.h"
#include "game/arsenal/explosionForce.h"
#include "game/arsenal/grenade.h"
#include "game/arsenal/shell.h"
#include "game/arsenal/waitAndDestroy.h"
#include "game/content/BlastShake.h"
#include "game/content/RangeCorpse.h"
#include "game/content/RangeSpecialTemplates.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponSounds.h"

namespace game::range {
namespace {

using eng::Object;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;
using weaponsounds::sounds;

// Gives the object a fully spatial source that starts by itself when the object wakes, so callers
// need no play call. The source is returned for further changes, as registerBrokenCrate does with
// the pitch.
eng::AudioSource& oneShotSource(Object& o, const weaponsounds::Clip& clip, float volume = 1.f) {
    auto& src = o.addComponent<eng::AudioSource>();
    src.setSpatialBlend(1.f);
    src.setMinDistance(3.f);
    src.setClip(clip);
    src.setVolume(volume);
    src.setPlayOnAwake(true);
    return src;
}

// The look of one surface's impact: the puff, the mark and the sound.
struct Impact {
    const char* name;
    Vec4 puff, puff2;
    float puffSpeed, gravity;
    int count;
    Vec4 mark; // alpha 0: no mark
    // A pointer to a member, so the table can name a sound without loading it; the clip is looked
    // up when an impact is created.
    weaponsounds::Clip weaponsounds::Sounds::*sound;
};

void registerImpact(const Impact& i) {
    // The Impact is captured by value because the table in registerTemplates is a local array,
    // gone long before the first shot.
    eng::Templates::add(i.name, [i](Object& root) {
        // The puff's cone points along its +Z: turned up, along the surface normal.
        Object& puff = root.scene().createObject("Puff", &root);
        puff.transform().setLocalEulerAngles(Vec3(-90, 0, 0));
        auto& p = puff.addComponent<eng::ParticleSystem>();
        p.looping = false;
        p.duration = 0.2f;
        // No steady stream: the puff comes out in a single burst of i.count particles.
        p.rateOverTime = 0.f;
        p.bursts.push_back({});
        p.bursts.back().count = i.count;
        p.startLifetime = {0.25f, 0.7f};
        // Speeds spread from half the given value up to all of it, so a puff with speed 5 mixes
        // particles from 2.5 to 5 and does not expand as a hard shell.
        p.startSpeed = {0.5f * i.puffSpeed, i.puffSpeed};
        p.startSize = {0.03f, 0.09f};
        p.startColor = i.puff;
        p.startColor2 = i.puff2;
        p.gravityModifier = i.gravity;
        p.coneAngle = 35.f;
        p.shapeRadius = 0.02f;
        p.simulationSpace = eng::ParticleSystem::Space::World;
        p.sizeOverLifetimeEnd = 1.8f;
        if (i.mark.w > 0.f) {
            // A flat disc lying on the surface (its axis is the template's up).
            Object& mark = root.scene().createObject("Mark", &root);
            // One material is made at the first marked impact and shared by the later ones. It is
            // plain white, so the colour comes from the vertices and surfaces can differ without
            // materials of their own.
            static auto decal = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
            // The mesh is built anew for each impact, since the mark's colour is written into its
            // vertices.
            auto disc = eng::Mesh::cylinder(0.025f, 0.004f, 8);
            for (auto& v : disc.vertices)
                v.color = i.mark;
            mark.addComponent<eng::MeshRenderer>(eng::Mesh::share(std::move(disc)), decal);
        }
        // The member pointer is applied to the sound table: .* binds more loosely than the dot, so
        // i.sound is read first.
        oneShotSource(root, sounds().*i.sound, 0.8f);
        // The puff is over within 0.7 s, so it is the mark on the surface that needs the longer
        // time.
        root.addComponent<waitAndDestroy>().waitTime = 6.f;
    });
}

void registerCase(const char* name, bool shotgun) {
    eng::Templates::add(name, [shotgun](Object& root) {
        root.addComponent<eng::MeshRenderer>(weaponmodels::caseMesh(shotgun), weaponmodels::lit());
        auto& c = root.addComponent<eng::BoxCollider>();
        // The box follows the kind of case: 6 cm long for the shotgun, 3.5 cm for the others.
        c.setSize(shotgun ? Vec3(0.03f, 0.03f, 0.06f) : Vec3(0.015f, 0.015f, 0.035f));
        c.setBounciness(0.3f);
        auto& body = root.addComponent<eng::Rigidbody>();
        body.setMass(1.f);
        // Slows the spin, so a case comes to rest instead of rolling on.
        body.setAngularDrag(2.f);
        auto& src = root.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        src.setPlayOnAwake(false);
        src.setVolume(0.5f);
        auto& s = root.addComponent<shell>();
        // Both components sit on the same root, so the pointer stays good for as long as the shell
        // itself does.
        s.myAudioSource = &src;
        s.shellsounds = sounds().shellClinks;
        // A mask has one bit per layer, so the layer number is shifted into place; the plain
        // number would select other layers.
        s.desiredmask = 1u << kDebrisLayer;
        s.waitTime = 4.f;
    });
}

void registerGrenade() {
    eng::Templates::add(kHandGrenade, [](Object& root) {
        root.addComponent<eng::MeshRenderer>(weaponmodels::grenadeMesh(), weaponmodels::lit());
        auto& c = root.addComponent<eng::SphereCollider>();
        c.setRadius(0.05f);
        // Slightly bouncier than a case (0.35 against 0.3), so a thrown grenade hops before it
        // settles.
        c.setBounciness(0.35f);
        auto& body = root.addComponent<eng::Rigidbody>();
        body.setMass(1.f);
        body.setAngularDrag(1.f);
        // Thrown fast, a 5 cm sphere could pass through a thin wall between two physics steps.
        body.setContinuousCollision(true);
        // Has no clip of its own and does not play on awake; the knock sounds are handed to
        // ImpactAudio below.
        auto& src = root.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        src.setPlayOnAwake(false);
        auto& knock = root.addComponent<ImpactAudio>();
        knock.impactSounds = sounds().crateKnocks;
        knock.impactscale = 1.f;
        auto& g = root.addComponent<grenade>();
        g.explosion = kExplosion;
    });
}

void registerExplosion() {
    eng::Templates::add(kExplosion, [](Object& root) {
        // The fireball sits on the root; smoke and debris need their own children because each has
        // its own particle settings, and debris its own rotation too.
        auto& fire = root.addComponent<eng::ParticleSystem>();
        fire.looping = false;
        fire.duration = 0.3f;
        fire.rateOverTime = 0.f;
        fire.bursts.push_back({});
        fire.bursts.back().count = 60;
        fire.shape = eng::ParticleSystem::Shape::Sphere;
        fire.shapeRadius = 0.4f;
        fire.startLifetime = {0.4f, 1.0f};
        fire.startSpeed = {2.f, 7.f};
        fire.startSize = {0.5f, 1.3f};
        fire.startColor = Vec4(1.f, 0.75f, 0.3f, 1);
        fire.startColor2 = Vec4(0.95f, 0.4f, 0.1f, 1);
        // Drag brakes the fast particles, so the fireball bursts open and then hangs instead of
        // flying apart.
        fire.drag = 2.f;
        fire.simulationSpace = eng::ParticleSystem::Space::World;
        fire.sizeOverLifetimeEnd = 2.f;
        Object& smoke = root.scene().createObject("Smoke", &root);
        auto& sm = smoke.addComponent<eng::ParticleSystem>();
        sm.looping = false;
        sm.duration = 1.f;
        // Smoke streams out for one second, about 40 puffs, while the fireball is a single burst.
        // With lives of up to 4 s the last puff fades about 5 s after the blast.
        sm.rateOverTime = 40.f;
        sm.shape = eng::ParticleSystem::Shape::Sphere;
        sm.shapeRadius = 0.8f;
        sm.startLifetime = {2.f, 4.f};
        sm.startSpeed = {0.5f, 1.5f};
        sm.startSize = {1.f, 2.f};
        sm.startColor = Vec4(0.3f, 0.28f, 0.26f, 0.8f);
        sm.startColor2 = Vec4(0.45f, 0.42f, 0.38f, 0.7f);
        // Negative gravity makes the smoke drift slowly upward.
        sm.gravityModifier = -0.05f;
        sm.simulationSpace = eng::ParticleSystem::Space::World;
        sm.sizeOverLifetimeEnd = 3.f;
        // Debris: dark chunks thrown up and out, falling back under gravity and bouncing off the ground.
        Object& debris = root.scene().createObject("Debris", &root);
        debris.transform().setLocalEulerAngles(Vec3(-90, 0, 0)); // the cone points up
        auto& db = debris.addComponent<eng::ParticleSystem>();
        db.looping = false;
        db.duration = 0.2f;
        db.rateOverTime = 0.f;
        db.bursts.push_back({});
        db.bursts.back().count = 40;
        db.coneAngle = 60.f;
        db.shapeRadius = 0.3f;
        db.startLifetime = {1.f, 2.2f};
        db.startSpeed = {4.f, 11.f};
        db.startSize = {0.05f, 0.14f};
        db.startColor = Vec4(0.18f, 0.15f, 0.12f, 1);
        db.startColor2 = Vec4(0.4f, 0.3f, 0.2f, 1);
        db.gravityModifier = 1.f;
        db.collisions = true;
        // A mask with only bit 0 set, so chunks pass through objects on other layers, such as
        // cases and projectiles on the debris layer.
        db.collidesWith = 1u; // the ground and the props of the default layer
        db.simulationSpace = eng::ParticleSystem::Space::World;
        root.addComponent<BlastShake>();
        auto& src = root.addComponent<eng::AudioSource>();
        src.setSpatialBlend(1.f);
        src.setMinDistance(10.f);
        // The blast sound is given to explosionForce below and not set as this source's clip, so
        // there is nothing to start on awake.
        src.setPlayOnAwake(false);
        auto& blast = root.addComponent<explosionForce>();
        blast.explodeSound = sounds().explosion;
        blast.radius = 5.f;
        blast.power = 2000.f;
        blast.damage = 80.f; // enough for a crate (80 hitpoints); a player caught in it lives, badly hurt
    });
}

void registerBrokenCrate() {
    eng::Templates::add(kBrokenCrate, [](Object& root) {
        // Six planks in two rows of three: k % 3 gives x, the integer division k / 3 gives the
        // row, and k % 2 staggers the depth. For k = 4 that is x = 0, y = 0.15, z = 0.
        for (int k = 0; k < 6; ++k) {
            Object& plank = root.scene().createObject("Plank", &root);
            plank.transform().setLocalPosition(
                Vec3(0.25f * float(k % 3) - 0.25f, 0.3f * float(k / 3) - 0.15f, 0.1f * float(k % 2)));
            // Multiples of unequal angles give each plank a different tilt that looks random yet
            // is the same each time; k = 4 gives 68, 164 and 92 degrees.
            plank.transform().setLocalEulerAngles(Vec3(float(k) * 17.f, float(k) * 41.f, float(k) * 23.f));
            plank.setTag("wood");
            plank.addComponent<eng::MeshRenderer>(weaponmodels::plankMesh(), weaponmodels::lit());
            plank.addComponent<eng::BoxCollider>().setSize(Vec3(0.9f, 0.12f, 0.04f));
            // Each plank is a body of its own, so the pieces fall and scatter separately.
            plank.addComponent<eng::Rigidbody>().setMass(1.5f);
        }
        // Reads the first clip without a check, so crateKnocks must hold at least one. The lower
        // pitch makes the same knock sound heavier, like a crate giving way.
        auto& src = oneShotSource(root, sounds().crateKnocks[0]);
        src.setPitch(0.7f);
        root.addComponent<waitAndDestroy>().waitTime = 10.f;
    });
}

void registerCorpse() {
    eng::Templates::add(kCorpse, [](Object& root) {
        Object& body = root.scene().createObject("Body", &root);
        // The capsule is turned onto its side below. Its 0.3 radius is a little more than this
        // height, so for a root on the ground it sinks in by 5 cm.
        body.transform().setLocalPosition(Vec3(0, 0.25f, 0));
        body.transform().setLocalEulerAngles(Vec3(90, 0, 0));
        body.addComponent<eng::MeshRenderer>(eng::Mesh::share(eng::Mesh::capsule(0.3f, 1.8f)),
                                             weaponmodels::lit());
        Object& cam = root.scene().createObject("CorpseCamera", &root);
        cam.setTag("MainCamera");
        // Three metres up and three back with a 45 degree downward pitch, so the view is aimed
        // exactly at the root. Changing one of these numbers alone moves the body out of the
        // centre.
        cam.transform().setLocalPosition(Vec3(0, 3.f, -3.f));
        cam.transform().setLocalEulerAngles(Vec3(45, 0, 0));
        cam.addComponent<eng::Camera>().setFieldOfView(60.f);
        // With its own tagged camera and listener the corpse supplies both picture and sound,
        // independent of the player object.
        cam.addComponent<eng::AudioListener>();
        root.addComponent<RangeCorpse>();
    });
}

void registerIcon() {
    eng::Templates::add(kIcon, [](Object& root) {
        root.addComponent<eng::RectTransform>().place(eng::Vec2(0.5f), eng::Vec2(0), eng::Vec2(92, 46));
        auto& bg = root.addComponent<eng::UIImage>();
        // Neither image takes pointer events, so an icon does not block what lies under it.
        bg.raycastTarget = false;
        Object& pic = root.scene().createObject("Picture", &root);
        // The picture is 80 by 40 inside a 92 by 46 frame, which leaves a border of 6 at the sides
        // and 3 above and below.
        pic.addComponent<eng::RectTransform>().place(eng::Vec2(0.5f), eng::Vec2(0), eng::Vec2(80, 40));
        auto& img = pic.addComponent<eng::UIImage>();
        img.raycastTarget = false;
        img.preserveRatio = true;
        auto& icon = root.addComponent<WeaponIconController>();
        // The controller gets both images by pointer; they belong to the root and its child, so
        // they last as long as the icon.
        icon.iconBackGround = &bg;
        icon.iconWeapon = &img;
    });
}

} // namespace

void registerTemplates() {
    using S = weaponsounds::Sounds;
    // Rows follow the field order of Impact: name, two puff colours, speed, gravity, count, mark,
    // sound. Water, melee and nodecal have a mark with alpha 0, so registerImpact makes no disc
    // for them. Several rows share impactPlain, so changing that clip changes all of them.
    const Impact impacts[] = {
        {kImpactBlood,
         {0.6f, 0.05f, 0.04f, 1},
         {0.4f, 0.02f, 0.02f, 1},
         2.f,
         1.f,
         14,
         {0.35f, 0.02f, 0.02f, 1},
         &S::impactFlesh},
        {kImpactNormal,
         {0.6f, 0.6f, 0.58f, 1},
         {0.45f, 0.45f, 0.43f, 1},
         2.f,
         0.3f,
         10,
         {0.12f, 0.12f, 0.12f, 1},
         &S::impactPlain},
        {kImpactConcrete,
         {0.75f, 0.74f, 0.7f, 1},
         {0.55f, 0.54f, 0.5f, 1},
         3.f,
         0.6f,
         16,
         {0.2f, 0.2f, 0.2f, 1},
         &S::impactConcrete},
        {kImpactDirt,
         {0.45f, 0.33f, 0.2f, 1},
         {0.35f, 0.25f, 0.15f, 1},
         3.f,
         1.f,
         18,
         {0.2f, 0.14f, 0.08f, 1},
         &S::impactDirt},
        {kImpactWood,
         {0.7f, 0.52f, 0.3f, 1},
         {0.55f, 0.4f, 0.22f, 1},
         2.5f,
         0.8f,
         12,
         {0.18f, 0.11f, 0.05f, 1},
         &S::impactWood},
        {kImpactWater,
         {0.75f, 0.85f, 0.95f, 0.9f},
         {0.9f, 0.95f, 1.f, 0.8f},
         4.f,
         1.f,
         24,
         {0, 0, 0, 0},
         &S::impactWater},
        {kImpactMetal,
         {1.f, 0.85f, 0.45f, 1},
         {1.f, 0.6f, 0.2f, 1},
         5.f,
         0.8f,
         14,
         {0.1f, 0.1f, 0.1f, 1},
         &S::impactMetal},
        {kImpactGlass,
         {0.85f, 0.95f, 1.f, 0.9f},
         {0.7f, 0.85f, 0.95f, 0.9f},
         3.f,
         1.f,
         20,
         {0.85f, 0.9f, 0.95f, 1},
         &S::impactGlass},
        {kImpactMelee,
         {0.7f, 0.68f, 0.62f, 1},
         {0.5f, 0.48f, 0.44f, 1},
         1.5f,
         0.5f,
         8,
         {0, 0, 0, 0},
         &S::impactPlain},
        {kImpactNodecal,
         {0.55f, 0.55f, 0.5f, 1},
         {0.4f, 0.4f, 0.38f, 1},
         2.f,
         0.5f,
         10,
         {0, 0, 0, 0},
         &S::impactPlain},
    };
    for (const Impact& i : impacts)
        registerImpact(i);
    // One function serves both cases; the flag picks the mesh and the collider size.
    registerCase(kCase, false);
    registerCase(kShotgunCase, true);
    registerGrenade();
    registerExplosion();
    registerBrokenCrate();
    registerCorpse();
    registerIcon();
    // Included here so that one call to registerTemplates is enough for the whole range.
    registerSpecialTemplates();
}

} // namespace game::range
