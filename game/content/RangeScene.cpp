/*
 * Builds the weapon range from code and registers it as a scene. registerRangeScene adds the
 * templates and hands buildRange to the scene registry; buildRange then lays out ground, targets,
 * props, tower, player and pause panel in one pass. Most of the scenery goes through block, which
 * pairs a mesh with a box collider of the same size and a surface tag. Objects that count hits
 * also get a RangeTally, and breakable ones name the template that replaces them.
 */
#include "game/content/RangeScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/arsenal/ImpactAudio.h"
#include "game/arsenal/Ladder.h"
#include "game/arsenal/PracticeDummy.h"
#include "game/arsenal/crate.h"
#include "game/bot/RangeBot.h"
#include "game/bot/RangeTally.h"
#include "game/content/HudKit.h"
#include "game/content/RangeControls.h"
#include "game/content/RangePause.h"
#include "game/content/RangePlayer.h"
#include "game/content/RangeProps.h"
#include "game/content/RangeTemplates.h"
#include "game/content/WeaponModels.h"
#include "game/content/WeaponSounds.h"
#include "game/content/World.h"

namespace game {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// The range's layout: everything in metres from the firing line, +Z downrange.
constexpr float kLaneDistances[] = {10.f, 25.f, 50.f, 100.f};
// Lanes are 4 m apart and centred on x = 0. The order matters, because lanes() puts steel on even
// indices and paper on odd ones.
constexpr float kLaneX[] = {-6.f, -2.f, 2.f, 6.f};
// Equal to the damage that registerExplosion sets on a blast (80), so raising one without the
// other changes whether a single blast can break a crate.
constexpr float kCrateHitpoints = 80.f;
const Vec3 kTowerAt{-14.f, 0.f, 8.f};
constexpr float kTowerHeight = 4.f;

// The size is baked into the vertices and the transform keeps a scale of 1, so a child of a block
// is not stretched by its parent.
std::shared_ptr<eng::Mesh> boxMesh(Vec3 size, Vec4 color) {
    eng::MeshBuilder b;
    b.add(eng::Mesh::box(size), Vec3(0), math::identity(), Vec3(1), color);
    return b.buildShared(true);
}

// A static block with a surface tag.
Object& block(Scene& s, const char* name, Vec3 at, Vec3 size, Vec4 color, const char* tag,
              Object* parent = nullptr) {
    // The position is set in world space even when a parent is given, so callers pass scene
    // coordinates for children too, as lanes() does for the ring.
    Object& o = s.createObject(name, parent);
    o.transform().setPosition(at);
    o.setTag(tag);
    o.addComponent<eng::MeshRenderer>(boxMesh(size, color), game::weaponmodels::lit());
    o.addComponent<eng::BoxCollider>().setSize(size);
    return o;
}

void ground(Scene& s) {
    // The centre is half the thickness below zero, which puts the walking surface exactly at y =
    // 0; other heights in the scene count from there. It runs from z = -50 to z = 170.
    block(s, "Ground", {0, -0.5f, 60}, {120, 1, 220}, {0.42f, 0.38f, 0.28f, 1}, "dirt");
    // Raised 0.05 above the ground block, so its top at y = 0.05 does not share a plane with the
    // dirt and flicker.
    block(s, "FiringLine", {0, -0.45f, 0}, {22, 1, 6}, {0.6f, 0.6f, 0.58f, 1}, "concrete");
    block(s, "Backstop", {0, 3, 112}, {40, 8, 6}, {0.36f, 0.3f, 0.2f, 1}, "dirt");
    for (float x : {-10.f, 10.f})
        block(s, "LaneWall", {x, 1.f, 56}, {0.5f, 2.f, 108}, {0.55f, 0.55f, 0.52f, 1}, "concrete");
    // One marker per pair of neighbouring lanes, at their midpoint: x = -4, 0 and 4. The loop
    // stops one short because it reads index i + 1.
    for (size_t i = 0; i + 1 < std::size(kLaneX); ++i)
        block(s, "LaneMarker", {0.5f * (kLaneX[i] + kLaneX[i + 1]), 0.01f, 55}, {0.1f, 0.02f, 110},
              {0.85f, 0.82f, 0.7f, 1}, "dirt");
}

// A steel plate on a post and a paper target on a wooden stand at each distance of each lane.
void lanes(Scene& s) {
    for (float z : kLaneDistances)
        for (size_t i = 0; i < std::size(kLaneX); ++i) {
            const float x = kLaneX[i];
            // Targets grow with distance to stay visible: 0.56 m at 10 m, 0.8 m at 50 m and 1.1 m
            // at 100 m. The growth is slower than the distance, so far targets still look smaller.
            const float size = 0.5f + 0.006f * z;
            if (i % 2 == 0) {
                block(s, "SteelPost", {x, 0.5f, z}, {0.08f, 1.f, 0.08f}, {0.2f, 0.2f, 0.22f, 1}, "metal");
                // The post's top is at y = 1, and adding half the plate's size rests the plate's
                // lower edge on it at each distance.
                Object& plate = block(s, "SteelPlate", {x, 1.f + size * 0.5f, z}, {size, size, 0.03f},
                                      {0.75f, 0.72f, 0.66f, 1}, "metal");
                plate.addComponent<RangeTally>();
            } else {
                for (float dx : {-0.35f, 0.35f})
                    block(s, "Stand", {x + dx, 0.7f, z}, {0.06f, 1.4f, 0.06f}, {0.5f, 0.36f, 0.2f, 1},
                          "wood");
                // The sheet is 1.6 sizes tall around its centre, so it hangs below the 1.4 m tops
                // of the stands and looks fixed to them: at 10 m it reaches from about 1.13 to
                // 2.03.
                Object& paper = block(s, "PaperTarget", {x, 1.3f + size * 0.5f, z},
                                      {size * 1.2f, size * 1.6f, 0.02f}, {0.95f, 0.93f, 0.86f, 1}, "wood");
                // The paper's front face is at z - 0.01 and the ring's back face is there too, so
                // the ring lies on the side toward the firing line without sinking into the sheet.
                block(s, "Ring", {x, 1.3f + size * 0.5f, z - 0.015f}, {size * 0.5f, size * 0.5f, 0.01f},
                      {0.8f, 0.15f, 0.1f, 1}, "wood", &paper);
                paper.addComponent<RangeTally>();
            }
        }
}

// A wall of every surface the hit-scan rays know, to the right of the lanes.
void surfaces(Scene& s) {
    struct Face {
        const char* name;
        const char* tag;
        Vec4 color;
    };
    const Face faces[] = {
        {"Concrete", "concrete", {0.65f, 0.65f, 0.62f, 1}}, {"Dirt", "dirt", {0.45f, 0.33f, 0.2f, 1}},
        {"Wood", "wood", {0.62f, 0.45f, 0.25f, 1}},         {"Metal", "metal", {0.5f, 0.52f, 0.56f, 1}},
        {"Glass", "glass", {0.6f, 0.8f, 0.9f, 1}},          {"Water", "water", {0.2f, 0.4f, 0.6f, 1}},
        {"Rubber", "nodecal", {0.12f, 0.12f, 0.12f, 1}},    {"Plain", "Untagged", {0.8f, 0.8f, 0.8f, 1}}};
    float z = 8.f;
    for (const Face& f : faces) {
        Object& o = block(s, f.name, {9.f, 1.2f, z}, {0.6f, 2.4f, 2.2f}, f.color, f.tag);
        o.addComponent<RangeTally>();
        // Each face is 2.2 m long, so a step of 2.6 leaves gaps of 0.4 m; the eight faces stand
        // from z = 8 to z = 26.2.
        z += 2.6f;
    }
}

Object& crateAt(Scene& s, Vec3 at) {
    Object& o = s.createObject("Crate");
    // The position is the crate's centre, so one on the ground needs y = 0.5, and each layer above
    // adds 1.
    o.transform().setPosition(at);
    o.setTag("wood");
    o.addComponent<eng::MeshRenderer>(weaponmodels::crateMesh(), weaponmodels::lit());
    o.addComponent<eng::BoxCollider>().setSize(Vec3(1.f));
    o.addComponent<eng::Rigidbody>().setMass(10.f);
    auto& src = o.addComponent<eng::AudioSource>();
    src.setSpatialBlend(1.f);
    src.setPlayOnAwake(false);
    auto& knock = o.addComponent<ImpactAudio>();
    knock.impactSounds = weaponsounds::sounds().crateKnocks;
    knock.impactscale = 1.5f;
    auto& c = o.addComponent<crate>();
    c.hitpoints = kCrateHitpoints;
    c.spawnobject = range::kBrokenCrate;
    o.addComponent<RangeTally>();
    return o;
}

void crateStacks(Scene& s) {
    // Each base gets a pyramid of three, two and one. The 1.02 pitch leaves 2 cm between 1 m
    // crates, so neighbouring bodies do not start in contact and push each other away.
    for (Vec3 base : {Vec3(-3.5f, 0, 14.f), Vec3(-7.f, 0, 22.f)}) {
        for (int k = 0; k < 3; ++k)
            crateAt(s, base + Vec3(1.02f * float(k) - 1.02f, 0.5f, 0));
        // Shifted by half a pitch (0.51), so each upper crate rests across two lower ones.
        for (int k = 0; k < 2; ++k)
            crateAt(s, base + Vec3(1.02f * float(k) - 0.51f, 1.5f, 0));
        crateAt(s, base + Vec3(0, 2.5f, 0));
    }
    // Behind the barrel row, for the blasts to throw; and a pile by the dummies for the disc cutter.
    for (int k = 0; k < 4; ++k)
        crateAt(s, Vec3(-8.6f + 1.02f * float(k), 0.5f, 20.5f));
    for (int k = 0; k < 2; ++k)
        crateAt(s, Vec3(-8.1f + 1.02f * float(k), 1.5f, 20.5f));
    for (int k = 0; k < 2; ++k)
        crateAt(s, Vec3(2.5f, 0.5f + float(k), 5.2f));
}

// Loose bodies to knock over: barrels and small boxes.
void looseBodies(Scene& s) {
    for (int k = 0; k < 6; ++k) {
        Object& o = s.createObject("LooseBox");
        // Resting height is half of the 0.5 m side. With 0.8 m between centres the boxes start
        // apart, and odd ones stand 0.3 m further back.
        o.transform().setPosition(Vec3(-8.f + 0.8f * float(k), 0.25f, 9.f + 0.3f * float(k % 2)));
        o.setTag(k % 2 ? "metal" : "wood");
        o.addComponent<eng::MeshRenderer>(
            boxMesh(Vec3(0.5f), k % 2 ? Vec4(0.3f, 0.4f, 0.55f, 1) : Vec4(0.6f, 0.45f, 0.25f, 1)),
            weaponmodels::lit());
        o.addComponent<eng::BoxCollider>().setSize(Vec3(0.5f));
        o.addComponent<eng::Rigidbody>().setMass(3.f);
        o.addComponent<RangeTally>();
    }
}

void dummies(Scene& s) {
    for (float x : {4.f, 5.5f, 7.f}) {
        Object& d = s.createObject("PracticeDummy");
        d.transform().setPosition(Vec3(x, 0, 4.f));
        d.addComponent<PracticeDummy>();
        d.addComponent<RangeTally>();
        // Tag, mesh and collider sit on this child while PracticeDummy and RangeTally sit on its
        // parent, so a hit on the body has to be passed up the hierarchy to count.
        Object& body = s.createObject("DummyBody", &d);
        body.transform().setLocalPosition(Vec3(0, 0.95f, 0));
        body.setTag("flesh");
        eng::MeshBuilder b;
        b.add(eng::Mesh::capsule(0.25f, 1.4f), Vec3(0), math::identity(), Vec3(1),
              Vec4(0.75f, 0.62f, 0.42f, 1));
        b.add(eng::Mesh::sphere(0.17f), Vec3(0, 0.85f, 0), math::identity(), Vec3(1),
              Vec4(0.75f, 0.62f, 0.42f, 1));
        // The red patch is on the -Z side, which faces the firing line.
        b.add(eng::Mesh::box(Vec3(0.3f, 0.3f, 0.02f)), Vec3(0, 0.15f, -0.25f), math::identity(), Vec3(1),
              Vec4(0.7f, 0.1f, 0.1f, 1));
        body.addComponent<eng::MeshRenderer>(b.buildShared(false), weaponmodels::lit());
        auto& cap = body.addComponent<eng::CapsuleCollider>();
        cap.setRadius(0.25f);
        // With the body at 0.95 and the centre 0.1 higher, the capsule is centred at 1.05 m and
        // reaches from the top of the base (0.1) to 2.0. That takes in the head, whose top is at
        // 1.97.
        cap.setHeight(1.9f);
        cap.setCenter(Vec3(0, 0.1f, 0));
        // Made without a parent, so it stays where it is when the dummy's own transform moves.
        block(s, "DummyBase", {x, 0.05f, 4.f}, {0.6f, 0.1f, 0.6f}, {0.3f, 0.3f, 0.3f, 1}, "metal");
    }
}

// A platform on posts with a ladder on its near side; the ladder's zone lets the player climb.
void tower(Scene& s) {
    const Vec3 c = kTowerAt;
    const float h = kTowerHeight;
    // The centre is 0.1 below h, so the 0.2 thick deck has its top exactly at the tower's height;
    // the posts are h - 0.2 tall and end at its underside.
    block(s, "Platform", c + Vec3(0, h - 0.1f, 0), {3.f, 0.2f, 3.f}, {0.5f, 0.36f, 0.2f, 1}, "wood");
    for (float dx : {-1.4f, 1.4f})
        for (float dz : {-1.4f, 1.4f})
            block(s, "TowerPost", c + Vec3(dx, 0.5f * (h - 0.2f), dz), {0.2f, h - 0.2f, 0.2f},
                  {0.4f, 0.28f, 0.15f, 1}, "wood");
    for (float dx : {-1.45f, 1.45f})
        block(s, "Rail", c + Vec3(dx, h + 0.5f, 0), {0.08f, 1.f, 3.f}, {0.4f, 0.28f, 0.15f, 1}, "wood");
    // Rails close both sides and the far edge only. The near edge stays open, because that is
    // where the ladder arrives.
    block(s, "Rail", c + Vec3(0, h + 0.5f, 1.45f), {3.f, 1.f, 0.08f}, {0.4f, 0.28f, 0.15f, 1}, "wood");
    // The ladder hangs on the near edge (toward the firing line).
    const float lz = c.z - 1.55f;
    for (float dx : {-0.3f, 0.3f})
        block(s, "LadderRail", {c.x + dx, 0.5f * (h + 0.8f), lz}, {0.06f, h + 0.8f, 0.06f},
              {0.3f, 0.3f, 0.32f, 1}, "metal");
    // For h = 4 the bound is 13 + 2, so k runs from 1 to 14 and the rungs go from 0.3 m to 4.2 m,
    // one above the platform's top.
    for (int k = 1; k < int(h / 0.3f) + 2; ++k)
        block(s, "Rung", {c.x, 0.3f * float(k), lz}, {0.6f, 0.04f, 0.04f}, {0.3f, 0.3f, 0.32f, 1}, "metal");
    Object& zone = s.createObject("LadderZone");
    // The zone is larger than the ladder and stands in front of it; on this layer, rays that leave
    // the layer out pass through to what is behind.
    zone.setLayer(eng::Physics::kIgnoreRaycastLayer);
    // Covers z from 5.4 to 6.6, while the platform starts at 6.5, so the zone overlaps the deck's
    // edge by 0.1 m and reaches 0.6 m above it.
    zone.transform().setPosition(Vec3(c.x, 0.5f * (h + 0.6f), lz - 0.45f));
    auto& box = zone.addComponent<eng::BoxCollider>();
    box.setSize(Vec3(1.2f, h + 0.6f, 1.2f));
    box.setTrigger(true);
    Object& bottom = s.createObject("LadderBottom", &zone);
    // Both end points use world positions and are set after the zone has been placed; moving the
    // zone later would carry them along.
    bottom.transform().setPosition(Vec3(c.x, 0.f, lz - 0.5f));
    Object& top = s.createObject("LadderTop", &zone);
    top.transform().setPosition(Vec3(c.x, h + 0.6f, lz - 0.5f));
    auto& ladder = zone.addComponent<Ladder>();
    ladder.ladderBottom = &bottom;
    ladder.ladderTop = &top;
}

void pausePanel(Scene& s) {
    namespace kit = hud::kit;
    Object& canvas = kit::canvas(s, "RangePauseCanvas", 30);
    Object& panel = kit::element(s, canvas, "PausePanel", Vec2(0.5f), Vec2(0), Vec2(420, 260));
    kit::image(panel, kit::kPanel, true);
    kit::text(kit::element(s, panel, "Title", Vec2(0.5f, 1.f), Vec2(0, -40), Vec2(380, 40)), "Paused", 34,
              eng::TextAlign::MiddleCenter, kit::kAccent);
    Object& resume = kit::button(s, panel, "Resume", Vec2(0.5f), Vec2(0, 10), Vec2(260, 56), "Resume",
                                 Vec4(0.2f, 0.35f, 0.22f, 1));
    Object& home = kit::button(s, panel, "Home", Vec2(0.5f), Vec2(0, -70), Vec2(260, 56), "Home",
                               Vec4(0.35f, 0.2f, 0.18f, 1));
    auto& pause = canvas.addComponent<RangePause>();
    pause.panel = &panel;
    // The buttons' callbacks hold a Ref instead of a raw pointer, so a click that arrives after
    // the RangePause is gone does nothing.
    eng::Ref<RangePause> ref(&pause);
    resume.getComponent<eng::Button>()->onClick.add([ref] {
        if (RangePause* p = ref.get()) p->Resume();
    });
    home.getComponent<eng::Button>()->onClick.add([ref] {
        if (RangePause* p = ref.get()) p->Home();
    });
}

void buildRange(Scene& s) {
    // The time scale belongs to the engine and not to the scene, so a value left by an earlier
    // scene, such as zero from a pause, would otherwise carry over.
    eng::Time::setTimeScale(1.f);
    world::buildSky(s);
    ground(s);
    lanes(s);
    surfaces(s);
    crateStacks(s);
    looseBodies(s);
    dummies(s);
    tower(s);
    range::buildBarrels(s);
    range::buildAmbience(s);
    s.createObject("RangeControls").addComponent<RangeControls>();
    range::buildPlayer(s);
    pausePanel(s);
    // The flag is read once, while the scene is built; changing it later takes effect at the next
    // build.
    if (RangeBot::enabled) s.createObject("RangeBot").addComponent<RangeBot>();
}

} // namespace

void registerRangeScene() {
    // Templates come first, since the crates and barrels the scene builds refer to them by name.
    range::registerTemplates();
    eng::SceneRegistry::add(kRangeSceneIndex, kRangeSceneName, buildRange);
}

} // namespace game
