/*
 * Builds the outdoor world: the hilly ground with its collider, sun and fog, and the props
 * scattered over it. One height field, made on first use, supplies the ground mesh, the collider
 * and the height queries. The woods come in two steps: layout draws the pieces once from a fixed
 * seed, and scatterWoods turns them into objects and carries on the same random stream for the
 * grass. A sight-line test against the levels decides where woods, fences and jungle trees may
 * stand. The stored graphics level sets the fog and thins bushes and grass, but leaves the solid
 * props alone.
 */
#include "game/content/World.h"

#include "game/frontend/GraphicsLevels.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/HeightField.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/PropMeshes.h"
#include "game/content/Tuning.h"

#include <random>

namespace game::world {
namespace {

using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec3;
namespace math = eng::math;

// The values are fixed, so the hills come out the same on each run. 96 cells a side means 97
// samples a side, which is the count buildTerrain passes on.
const eng::HeightFieldSettings& groundSettings() {
    static const eng::HeightFieldSettings s = [] {
        eng::HeightFieldSettings h;
        h.sizeX = h.sizeZ = tuning::kTerrainSize;
        h.cells = 96;
        h.height = tuning::kTerrainHeight;
        h.noiseScale = 0.008f;
        h.octaves = 4;
        h.noiseOffset = Vec2(17.3f, 4.1f);
        return h;
    }();
    return s;
}

// One material serves all the props, so changing it changes every prop in every scene.
std::shared_ptr<eng::Material> propMaterial() {
    static auto m = eng::Material::create(eng::ShaderKind::Lit, eng::Vec4(1));
    return m;
}

// Distance from p to the segment ab, on the ground plane.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    // Clamping measures points beyond either end to that end. A segment of no length gives t = 0,
    // the plain distance to a, and avoids dividing by zero.
    float t = glm::dot(ab, ab) > 0 ? math::clamp01(glm::dot(p - a, ab) / glm::dot(ab, ab)) : 0.f;
    return glm::length(p - (a + ab * t));
}

// Keeps every level's view from its spawn point over its whole herd area open: nothing stands in the cone
// that widens from the spawn point to the herd area's rim, nor in the area itself.
bool keepsSightLinesClear(Vec2 p, float margin) {
    for (const auto& l : tuning::kLevels) {
        // The circle around the spawn point is kept free whatever margin the caller asks for.
        if (glm::length(p - l.spawnXZ) < 14.f) return false;
        const Vec2 axis = l.herdCentreXZ - l.spawnXZ;
        const float length = glm::length(axis);
        const float along =
            length > 0 ? math::clamp01(glm::dot(p - l.spawnXZ, axis) / (length * length)) : 0.f;
        // along is 0 at the spawn point and 1 at the herd's centre, so the cone widens evenly.
        // With a margin of 7 and a herd radius of 20, a piece level with the halfway point must be
        // at least 17 from the axis.
        if (segmentDistance(p, l.spawnXZ, l.herdCentreXZ) < margin + along * l.herdRadius) return false;
        // The cone is still narrower than the herd area just before its centre, so the full circle
        // needs its own test. It also does the work when spawn and centre coincide and along stays
        // 0.
        if (glm::length(p - l.herdCentreXZ) < l.herdRadius + margin) return false;
    }
    return true;
}

// pos is local to the parent, yet callers pass positions on the ground in world space. The two
// agree only while the parent groups stay at the origin, unturned and unscaled.
Object& prop(Scene& s, Object& parent, const char* name, std::shared_ptr<eng::Mesh> mesh, Vec3 pos, float yaw,
             float scale) {
    Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(pos);
    o.transform().setLocalRotation(math::euler(0, yaw, 0));
    o.transform().setLocalScale(Vec3(scale));
    o.addComponent<eng::MeshRenderer>(std::move(mesh), propMaterial());
    return o;
}

// Goes on the props that have a collider. Bushes and grass have none and stay untagged.
void obstacleTag(Object& o) { o.setTag("Enivorment"); }

// How far the ground's dressing shows (metres at the standard view, scaled by the graphics setting): small
// things stop where they would be a few pixels; trees change to their coarse mesh farther out.
constexpr float kGrassShows = 70.f, kBushShows = 170.f, kRockShows = 240.f, kTreeCoarseFrom = 110.f;

// Needs an object that already has a MeshRenderer, as those made by prop do. Without a coarse mesh
// the detail settings are simply cleared.
void showsUpTo(Object& o, float metres, std::shared_ptr<eng::Mesh> coarse = {}, float coarseFrom = 0.f) {
    auto* r = o.getComponent<eng::MeshRenderer>();
    r->drawDistance = metres;
    r->lodMesh = std::move(coarse);
    r->lodDistance = coarseFrom;
}

// The woods' pieces in placing order, and the random stream as it stands after them (the grass goes on
// from there), so the layout stays what it always was.
struct WoodsLayout {
    std::vector<WoodsPiece> pieces;
    std::mt19937 rest;
};

const WoodsLayout& layout() {
    static const WoodsLayout l = [] {
        WoodsLayout out;
        // A rejected point uses two draws and an accepted one six. One more draw, a changed order
        // or a changed level in tuning::kLevels therefore shifts the pieces that follow and the
        // grass as well.
        std::mt19937 g(4242);
        std::uniform_real_distribution<float> coord(-tuning::kTerrainSize * 0.47f,
                                                    tuning::kTerrainSize * 0.47f);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        // The loop ends at 380 pieces or after 2600 tries, so a tight set of sight lines gives
        // fewer pieces instead of hanging.
        for (int i = 0; i < 2600 && out.pieces.size() < 380; ++i) {
            Vec2 p(coord(g), coord(g));
            if (!keepsSightLinesClear(p, 7.f)) continue;
            WoodsPiece w;
            float kind = unit(g);
            // The thresholds add up: 45% pines, 25% trees, 15% rocks and 15% bushes.
            w.kind = kind < 0.45f   ? WoodsPiece::Kind::Pine
                     : kind < 0.7f  ? WoodsPiece::Kind::Tree
                     : kind < 0.85f ? WoodsPiece::Kind::Rock
                                    : WoodsPiece::Kind::Bush;
            w.at = p;
            w.yaw = unit(g) * 360.f;
            w.scale = 0.8f + unit(g) * 0.5f;
            // 2.99 keeps the variant at 0, 1 or 2 even if the draw rounds up to 1, and
            // scatterWoods indexes three meshes with it.
            w.variant = int(unit(g) * 2.99f);
            out.pieces.push_back(w);
        }
        // Taken after the last draw, so the grass starts where the woods stopped.
        out.rest = g;
        return out;
    }();
    return l;
}

void scatterWoods(Scene& s, Object& parent) {
    // Works on a copy, so the stored stream stays put and each scene gets the same grass.
    std::mt19937 g = layout().rest;
    std::uniform_real_distribution<float> coord(-tuning::kTerrainSize * 0.47f, tuning::kTerrainSize * 0.47f);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::vector<std::shared_ptr<eng::Mesh>> pines, leafy, rocks, bushes, grass, farPines, farLeafy;
    for (int v = 0; v < 3; ++v) {
        pines.push_back(props::pineTree(v));
        leafy.push_back(props::broadleafTree(v));
        farPines.push_back(props::pineTree(v, true));
        farLeafy.push_back(props::broadleafTree(v, true));
        rocks.push_back(props::rock(v));
        bushes.push_back(props::bush(v));
        grass.push_back(props::grassTuft(v));
    }
    // The level is read while the objects are made, so bushes and grass already placed do not
    // follow a later change of it.
    const graphics::Level& gfx = graphics::current();
    int placed = 0;
    for (const WoodsPiece& w : layout().pieces) {
        const float yaw = w.yaw, sc = w.scale;
        const size_t v = size_t(w.variant);
        Vec3 at = onGround(w.at.x, w.at.y);
        if (w.kind == WoodsPiece::Kind::Pine) {
            Object& t = prop(s, parent, "Pine", pines[v], at, yaw, sc);
            showsUpTo(t, 0.f, farPines[v], kTreeCoarseFrom);
            auto& c = t.addComponent<eng::CapsuleCollider>();
            c.setRadius(0.35f);
            c.setHeight(6.f);
            // Half the height, so the capsule stands on the object's origin at the ground.
            c.setCenter(Vec3(0, 3.f, 0));
            obstacleTag(t);
        } else if (w.kind == WoodsPiece::Kind::Tree) {
            Object& t = prop(s, parent, "Tree", leafy[v], at, yaw, sc);
            showsUpTo(t, 0.f, farLeafy[v], kTreeCoarseFrom);
            auto& c = t.addComponent<eng::CapsuleCollider>();
            c.setRadius(0.4f);
            c.setHeight(5.f);
            c.setCenter(Vec3(0, 2.5f, 0));
            obstacleTag(t);
        } else if (w.kind == WoodsPiece::Kind::Rock) {
            // Sunk by 0.2 so that a rock sits in the ground and shows no gap on a slope.
            Object& r = prop(s, parent, "Rock", rocks[v], at - Vec3(0, 0.2f, 0), yaw, sc * 1.3f);
            showsUpTo(r, kRockShows);
            auto& c = r.addComponent<eng::SphereCollider>();
            c.setRadius(0.9f);
            c.setCenter(Vec3(0, 0.3f, 0));
            obstacleTag(r);
        } else if (float((placed * 37) % 100) < gfx.bushShare * 100.f) {
            // Bushes only dress the ground: the graphics setting thins them without moving anything else.
            showsUpTo(prop(s, parent, "Bush", bushes[v], at, yaw, sc), kBushShows);
        }
        // Counts every piece, bushes left out included, so each bush keeps its number. As 37 and
        // 100 share no factor, number * 37 % 100 takes each value once per hundred pieces: at a
        // share of 0.5, numbers 0 and 1 (0 and 37) pass and 2 (74) does not. A higher share only
        // adds bushes.
        ++placed;
    }
    // Grass has no collider: it only dresses the ground. It comes last, so fewer tufts change nothing else.
    const int tufts = int(900.f * gfx.grassShare);
    // Each tuft takes the same number of draws, so a lower share keeps the first tufts of the full
    // set: 0.5 gives the first 450 of 900. Grass skips the sight-line test.
    for (int i = 0; i < tufts; ++i) {
        Vec2 p(coord(g), coord(g));
        showsUpTo(prop(s, parent, "Grass", grass[size_t(i % 3)], onGround(p.x, p.y), unit(g) * 360.f,
                       0.8f + unit(g) * 0.6f),
                  kGrassShows);
    }
}

} // namespace

// Lists the pieces in the order scatterWoods places them, including bushes the graphics level may
// leave out. The reference stays valid until the program ends.
const std::vector<WoodsPiece>& woodsLayout() { return layout().pieces; }

namespace {

void buildSettlements(Scene& s, Object& parent) {
    auto fence = props::fenceSegment();
    auto cabin = props::hut();
    auto tower = props::watchTower();
    auto palms = std::vector<std::shared_ptr<eng::Mesh>>{props::jungleTree(0), props::jungleTree(1),
                                                         props::jungleTree(2)};
    auto farPalms = std::vector<std::shared_ptr<eng::Mesh>>{
        props::jungleTree(0, true), props::jungleTree(1, true), props::jungleTree(2, true)};
    // Ranch fences around the open plains, a few cabins and towers.
    for (Vec2 c : kRanchCentres) {
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 5; ++k) {
                float yaw = float(side) * 90.f;
                // Each side starts at one corner and steps 4 m towards the next, five steps for 20
                // m, so the four sides close a square around the centre.
                Vec2 local = side == 0   ? Vec2(-10 + k * 4, -10)
                             : side == 1 ? Vec2(10, -10 + k * 4)
                             : side == 2 ? Vec2(10 - k * 4, 10)
                                         : Vec2(-10, 10 - k * 4);
                Vec2 p = c + local;
                // A blocked segment is left out on its own, which opens a gap in the fence.
                if (!keepsSightLinesClear(p, 3.f)) continue;
                Object& f = prop(s, parent, "Fence", fence, onGround(p.x, p.y), -yaw, 1.f);
                auto& bc = f.addComponent<eng::BoxCollider>();
                // The segment runs from its origin along local x, hence the centre at 2 m. At 4.1
                // m the box is a little longer than the step, so neighbouring colliders overlap
                // and leave no slit.
                bc.setSize(Vec3(4.1f, 1.3f, 0.2f));
                bc.setCenter(Vec3(2.f, 0.65f, 0));
                obstacleTag(f);
            }
        // Cabin and tower stand outside the fence square at fixed offsets and are not checked
        // against the sight lines, so a new ranch centre has to allow for them.
        Vec2 hp = c + Vec2(16, 14);
        Object& h = prop(s, parent, "Cabin", cabin, onGround(hp.x, hp.y), 30.f, 1.f);
        auto& hc = h.addComponent<eng::BoxCollider>();
        hc.setSize(Vec3(5, 3.5f, 4));
        hc.setCenter(Vec3(0, 1.75f, 0));
        obstacleTag(h);
        Vec2 tp = c + Vec2(-16, 15);
        Object& t = prop(s, parent, "Tower", tower, onGround(tp.x, tp.y), 0.f, 1.f);
        auto& tc = t.addComponent<eng::BoxCollider>();
        tc.setSize(Vec3(3, 8.5f, 3));
        tc.setCenter(Vec3(0, 4.25f, 0));
        obstacleTag(t);
    }
    // The jungle belt in the north-east.
    std::mt19937 g(99);
    std::uniform_real_distribution<float> u(0.f, 1.f);
    // 220 is the number of tries; blocked spots are skipped and not replaced. The separate
    // generator keeps the jungle independent of the woods' draws.
    for (int i = 0; i < 220; ++i) {
        Vec2 p(kJungleCorner.x + u(g) * kJungleSize.x, kJungleCorner.y + u(g) * kJungleSize.y);
        if (!keepsSightLinesClear(p, 6.f)) continue;
        Object& t = prop(s, parent, "JungleTree", palms[size_t(i % 3)], onGround(p.x, p.y), u(g) * 360.f,
                         0.9f + u(g) * 0.4f);
        showsUpTo(t, 0.f, farPalms[size_t(i % 3)], kTreeCoarseFrom);
        auto& c = t.addComponent<eng::CapsuleCollider>();
        c.setRadius(0.3f);
        c.setHeight(7.f);
        c.setCenter(Vec3(0, 3.5f, 0));
        obstacleTag(t);
    }
}

} // namespace

// Built on the first call and then shared, so callers need not build the terrain before asking for
// heights.
const eng::HeightField& ground() {
    static const eng::HeightField h = eng::HeightField::fromNoise(groundSettings());
    return h;
}

float groundHeight(float x, float z) { return ground().heightAt(x, z); }

void drawGround(eng::MeshRenderer& r, std::shared_ptr<eng::Mesh> fine, std::shared_ptr<eng::Mesh> coarse) {
    r.mesh = std::move(fine);
    r.lodMesh = std::move(coarse);
    r.lodDistance = kGroundCoarseFrom;
}

Object& buildTerrain(Scene& s) {
    Object& t = s.createObject("Terrain");
    const eng::HeightField& h = ground();
    auto mat = eng::Material::create(eng::ShaderKind::Lit, eng::Vec4(1));
    // The renderer starts without a mesh; drawGround fills in both meshes and the switching
    // distance together.
    drawGround(t.addComponent<eng::MeshRenderer>(nullptr, mat), eng::Mesh::share(h.toMesh()),
               eng::Mesh::share(h.toCoarseMesh()));
    // One more sample than cells, 97 a side. Heights are stored row by row with i running fastest,
    // so i = 1, j = 2 lands at index 195.
    const int n = h.cells() + 1;
    std::vector<float> heights(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            heights[size_t(j) * size_t(n) + size_t(i)] = h.sample(i, j);
    auto& c = t.addComponent<eng::TerrainCollider>();
    c.setHeights(n, n, std::move(heights), h.sizeX(), h.sizeZ());
    return t;
}

void buildSky(Scene& s) {
    Object& sun = s.createObject("Sun");
    sun.transform().setRotation(math::euler(48.f, -35.f, 0.f));
    auto& light = sun.addComponent<eng::Light>();
    light.type = eng::LightType::Directional;
    light.setIntensity(1.1f);
    Object& env = s.createObject("RenderSettings");
    auto& rs = env.addComponent<eng::RenderSettings>();
    // Points at the component made above, so the sun has to exist before the settings.
    rs.sun = &light;
    rs.fogMode = eng::FogMode::Linear;
    // Every scene draws at the stored graphics level; its fog closes before the draw distance cuts the view.
    const graphics::Level& gfx = graphics::current();
    graphics::apply(gfx);
    rs.fogStart = gfx.fogStart;
    rs.fogEnd = gfx.fogEnd;
}

// Both groups are filled first and then switched off, while the root stays on. Nothing of them is
// active until the caller turns on the group it wants.
Object& buildEnvironments(Scene& s) {
    Object& root = s.createObject("Environments");
    Object& common = s.createObject("Woods", &root);
    Object& extra = s.createObject("Settlements", &root);
    scatterWoods(s, common);
    buildSettlements(s, extra);
    common.setActive(false);
    extra.setActive(false);
    return root;
}

} // namespace game::world
