/*
 * Builds each weapon as a small tree of objects made from coloured boxes, tubes and balls, along
 * with loose meshes such as cases and crates, and a flat icon for each kind. build() calls
 * buildParts(), which in most cases gathers the fixed shapes in one Parts, bakes them into a
 * "Model" object and hangs the moving pieces, flashes and empty marker points below it. The
 * returned GunParts points into that tree, so its pointers are good only while those objects
 * exist. Lengths are life size, with z ahead and x to the right, and the model is scaled as a
 * whole at the end.
 */
#include "game/content/WeaponModels.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <string>

namespace game::weaponmodels {
namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Object;
using eng::Quat;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;
using weapons::Kind;

const Vec4 kGunmetal{0.16f, 0.17f, 0.19f, 1}, kBlack{0.07f, 0.07f, 0.08f, 1}, kSteel{0.55f, 0.57f, 0.6f, 1},
    kWalnut{0.42f, 0.25f, 0.13f, 1}, kOlive{0.3f, 0.33f, 0.22f, 1}, kBrass{0.8f, 0.62f, 0.24f, 1},
    kSkin{0.78f, 0.6f, 0.48f, 1}, kSleeve{0.22f, 0.26f, 0.2f, 1}, kGlow{0.35f, 0.85f, 1.f, 1},
    kRed{0.62f, 0.12f, 0.1f, 1};

const Quat kAlongZ = math::euler(90, 0, 0); // cylinders stand on y; turn them to point ahead

// Collects the shapes of one mesh. Each call adds a shape centred on `at` and returns the same
// object, so calls can be chained. Positions are relative to the piece that will carry the mesh.
struct Parts {
    MeshBuilder b;
    Parts& box(Vec3 size, Vec3 at, Vec4 c, Vec3 euler = Vec3(0)) {
        b.add(Mesh::box(size), at, math::euler(euler), Vec3(1), c);
        return *this;
    }
    Parts& tube(float r, float len, Vec3 at, Vec4 c, int seg = 10) {
        b.add(Mesh::cylinder(r, len, seg), at, kAlongZ, Vec3(1), c);
        return *this;
    }
    Parts& ball(float r, Vec3 at, Vec4 c) {
        b.add(Mesh::sphere(r, 10, 8), at, Quat(1, 0, 0, 0), Vec3(1), c);
        return *this;
    }
};

// Turns the gathered shapes into a child object. Its position becomes the pivot, so a piece meant
// to turn or slide has its shapes laid out around its own origin. An empty Parts gives an object
// with no renderer, which the Pistols case uses as a plain group.
Object& piece(eng::Scene& s, Object& parent, const char* name, Vec3 at, Parts& p) {
    Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    if (!p.b.empty()) o.addComponent<eng::MeshRenderer>(p.b.buildShared(true), lit());
    return o;
}

Object& point(eng::Scene& s, Object& parent, const char* name, Vec3 at) {
    Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    return o;
}

// A hand and forearm reaching in from below the camera to a grip point.
void arm(Parts& p, Vec3 grip, float side) {
    // The hand is centred on the grip; the sleeve goes 0.13 behind it and 0.05 lower. A side of 1
    // shifts the sleeve right, and -1 mirrors both the shift and the 8 degree yaw for a left arm.
    p.box({0.035f, 0.05f, 0.07f}, grip, kSkin);
    p.box({0.06f, 0.06f, 0.22f}, grip + Vec3(0.03f * side, -0.05f, -0.13f), kSleeve, {-20, 8 * side, 0});
}

// The flash: two crossed flat stars, unlit and bright.
Object& flash(eng::Scene& s, Object& parent, const char* name, Vec3 at, float size) {
    // The shapes below all scale from this reduced size: the pistols' 0.06 becomes 0.033, and the
    // cone then reaches about 0.036 ahead of the muzzle.
    size *= 0.55f;
    Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    MeshBuilder b;
    b.add(Mesh::box({size, size * 0.25f, 0.005f}), Vec3(0), Quat(1, 0, 0, 0), Vec3(1),
          Vec4(1, 0.85f, 0.4f, 1));
    b.add(Mesh::box({size * 0.25f, size, 0.005f}), Vec3(0), Quat(1, 0, 0, 0), Vec3(1),
          Vec4(1, 0.75f, 0.3f, 1));
    b.add(Mesh::cone(size * 0.2f, size * 1.2f, 8), Vec3(0, 0, size * 0.5f), kAlongZ, Vec3(1),
          Vec4(1, 0.9f, 0.6f, 1));
    static auto glow = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
    o.addComponent<eng::MeshRenderer>(b.buildShared(false), glow);
    // Stays hidden until firing code switches it on, so a newly built weapon shows no flash.
    o.setActive(false);
    return o;
}

// One pistol of the pair, x to the side of the model's centre. Only the arm is mirrored for the
// left hand; the shell port is at +0.02 on both. Flash and port hang on the frame, not the slide,
// so they stay put when the slide moves.
GunParts pistol(eng::Scene& s, Object& model, float x, const char* name, bool left) {
    GunParts g;
    Parts frame;
    frame.box({0.03f, 0.1f, 0.04f}, {0, -0.045f, -0.01f}, kBlack, {12, 0, 0})
        .box({0.03f, 0.03f, 0.16f}, {0, 0.01f, 0.04f}, kBlack);
    arm(frame, {0, -0.06f, -0.01f}, left ? -1.f : 1.f);
    Object& gun = piece(s, model, name, {x, 0, 0}, frame);
    Parts slide;
    slide.box({0.032f, 0.028f, 0.17f}, Vec3(0), kSteel)
        .box({0.006f, 0.008f, 0.01f}, {0, 0.017f, 0.075f}, kBlack);
    g.action = &piece(s, gun, "Slide", {0, 0.035f, 0.045f}, slide);
    g.muzzle = &flash(s, gun, "Muzzle", {0, 0.03f, 0.15f}, 0.06f);
    g.port = &point(s, gun, "ShellPort", {0.02f, 0.04f, 0.03f});
    g.model = &gun;
    return g;
}

} // namespace

GunParts buildParts(eng::Scene& s, Object& weapon, Kind kind);

// One white material shared by every piece(); the colours come from the shapes in each mesh.
// Recolouring it would tint all the weapons at once.
std::shared_ptr<eng::Material> lit() {
    static auto m = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
    return m;
}

// Scaling the model once everything hangs below it shrinks meshes and marker points together: a
// rifle muzzle placed at z 0.6 ends up 0.45 ahead of the weapon object.
GunParts build(eng::Scene& s, Object& weapon, Kind kind) {
    GunParts g = buildParts(s, weapon, kind);
    // Modelled life size; held a little smaller so the narrow weapon camera shows the whole gun.
    if (g.model) g.model->transform().setLocalScale(Vec3(0.75f));
    return g;
}

// Builds one kind and reports its parts. Each kind fills in just the fields it has and the others
// keep their defaults: a magazine comes only from Rifle and Sniper, and a Knife sets nothing but
// the model. Callers need to test a field before using it.
GunParts buildParts(eng::Scene& s, Object& weapon, Kind kind) {
    GunParts g;
    Parts body;
    Object* model = nullptr;
    // Holds body by reference and builds its mesh at the moment of the call. Everything fixed,
    // arms included, has to be added first; a shape added to body later would not show.
    auto makeModel = [&]() -> Object& {
        model = &piece(s, weapon, "Model", Vec3(0), body);
        g.model = model;
        return *model;
    };
    switch (kind) {
    case Kind::Pistols: {
        Parts none;
        Object& m = piece(s, weapon, "Model", Vec3(0), none);
        g.model = &m;
        GunParts right = pistol(s, m, 0.1f, "Right", false);
        GunParts left = pistol(s, m, -0.1f, "Left", true);
        // The action here is the whole gun, where pistol() had set it to the slide. The slides are
        // not passed on, but remain as children named "Slide".
        g.action = right.model; // the right pistol; the left is `second`
        g.second = left.model;
        g.muzzle = right.muzzle;
        g.muzzle2 = left.muzzle;
        g.port = right.port;
        g.port2 = left.port;
        return g;
    }
    case Kind::Revolver: {
        body.box({0.032f, 0.1f, 0.045f}, {0, -0.05f, -0.03f}, kWalnut, {15, 0, 0})
            .box({0.03f, 0.04f, 0.07f}, {0, 0.005f, -0.01f}, kSteel)
            .tube(0.011f, 0.16f, {0, 0.012f, 0.1f}, kSteel)
            .box({0.012f, 0.012f, 0.16f}, {0, 0.026f, 0.1f}, kSteel)
            .box({0.004f, 0.01f, 0.008f}, {0, 0.036f, 0.17f}, kBlack);
        arm(body, {0, -0.06f, -0.03f}, 1.f);
        Object& m = makeModel();
        Parts cyl;
        cyl.tube(0.024f, 0.045f, Vec3(0), kGunmetal, 12);
        Object& cylinder = piece(s, m, "Cylinder", {0, 0.004f, 0.04f}, cyl);
        g.action = &cylinder;
        // Six cartridges sit 60 degrees apart on a 0.015 circle; the second is at (0.0075, 0.013).
        // As children of the cylinder they turn with it, and a 60 degree turn puts each where its
        // neighbour was. Set 0.005 back, they show 0.0075 of brass behind the cylinder.
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * 60.f * math::kDeg2Rad;
            Parts c;
            c.tube(0.006f, 0.05f, Vec3(0), kBrass, 6);
            g.cartridges.push_back(&piece(s, cylinder, ("Bullet" + std::to_string(k + 1)).c_str(),
                                          {0.015f * std::cos(a), 0.015f * std::sin(a), -0.005f}, c));
        }
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.012f, 0.19f}, 0.07f);
        g.port = &point(s, m, "ShellPort", {0, 0, 0.04f});
        return g;
    }
    case Kind::Rifle: {
        body.box({0.04f, 0.07f, 0.32f}, {0, 0, 0.05f}, kBlack)
            .box({0.035f, 0.08f, 0.2f}, {0, -0.02f, -0.22f}, kBlack, {-5, 0, 0})
            .box({0.03f, 0.09f, 0.035f}, {0, -0.07f, -0.03f}, kBlack, {15, 0, 0})
            .box({0.045f, 0.06f, 0.2f}, {0, -0.005f, 0.3f}, kOlive)
            .tube(0.009f, 0.22f, {0, 0.01f, 0.48f}, kGunmetal)
            .box({0.02f, 0.04f, 0.02f}, {0, 0.055f, 0.34f}, kBlack)
            .box({0.03f, 0.035f, 0.12f}, {0, 0.055f, 0.02f}, kGunmetal);
        arm(body, {0, -0.075f, -0.03f}, 1.f);
        arm(body, {-0.015f, -0.045f, 0.28f}, -1.f);
        Object& m = makeModel();
        Parts mag;
        mag.box({0.03f, 0.12f, 0.06f}, {0, -0.06f, 0}, kGunmetal, {-12, 0, 0});
        // The name matters: WeaponClips::rig() looks for "Magazine" by default, and reload moves
        // that joint. The piece's origin is at the top of the magazine, where it meets the gun.
        g.magazine = &piece(s, m, "Magazine", {0, -0.035f, 0.1f}, mag);
        Parts handle;
        handle.box({0.012f, 0.012f, 0.03f}, Vec3(0), kSteel);
        g.action = &piece(s, m, "Bolt", {0.025f, 0.02f, 0.04f}, handle);
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.01f, 0.6f}, 0.09f);
        g.port = &point(s, m, "ShellPort", {0.03f, 0.02f, 0.06f});
        return g;
    }
    case Kind::Shotgun: {
        body.box({0.04f, 0.06f, 0.2f}, {0, 0, 0.02f}, kGunmetal)
            .box({0.038f, 0.08f, 0.26f}, {0, -0.03f, -0.2f}, kWalnut, {-6, 0, 0})
            .tube(0.013f, 0.5f, {0, 0.02f, 0.35f}, kGunmetal)
            .tube(0.011f, 0.42f, {0, -0.008f, 0.3f}, kBlack)
            .box({0.006f, 0.008f, 0.01f}, {0, 0.037f, 0.58f}, kSteel);
        arm(body, {0, -0.06f, -0.06f}, 1.f);
        Object& m = makeModel();
        Parts fore;
        fore.box({0.045f, 0.04f, 0.14f}, Vec3(0), kWalnut);
        // The left arm is part of the pump's mesh rather than the body's, so the hand slides with
        // the pump. Its grip is measured from the pump's own origin.
        arm(fore, {-0.015f, -0.03f, 0}, -1.f);
        g.action = &piece(s, m, "Pump", {0, -0.01f, 0.3f}, fore);
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.02f, 0.61f}, 0.14f);
        g.port = &point(s, m, "ShellPort", {0.03f, 0.02f, 0.04f});
        return g;
    }
    case Kind::Sniper: {
        body.box({0.04f, 0.06f, 0.22f}, {0, 0, 0.02f}, kGunmetal)
            .box({0.045f, 0.09f, 0.32f}, {0, -0.035f, -0.22f}, kOlive, {-4, 0, 0})
            .box({0.045f, 0.05f, 0.3f}, {0, -0.02f, 0.25f}, kOlive)
            .tube(0.011f, 0.55f, {0, 0.01f, 0.45f}, kBlack)
            .tube(0.02f, 0.26f, {0, 0.065f, 0.03f}, kBlack, 12)
            .tube(0.027f, 0.05f, {0, 0.065f, 0.17f}, kBlack, 12)
            .tube(0.025f, 0.04f, {0, 0.065f, -0.1f}, kBlack, 12)
            .box({0.01f, 0.03f, 0.02f}, {0, 0.04f, 0.0f}, kBlack);
        arm(body, {0, -0.07f, -0.07f}, 1.f);
        arm(body, {-0.015f, -0.05f, 0.25f}, -1.f);
        Object& m = makeModel();
        Parts bolt;
        bolt.box({0.012f, 0.012f, 0.05f}, Vec3(0), kSteel)
            .ball(0.012f, {0.03f, -0.005f, -0.02f}, kBlack)
            .box({0.03f, 0.006f, 0.006f}, {0.015f, -0.003f, -0.02f}, kSteel);
        g.action = &piece(s, m, "Bolt", {0.02f, 0.025f, -0.02f}, bolt);
        Parts mag;
        mag.box({0.03f, 0.05f, 0.07f}, {0, -0.025f, 0}, kBlack);
        g.magazine = &piece(s, m, "Magazine", {0, -0.03f, 0.05f}, mag);
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.01f, 0.73f}, 0.1f);
        g.port = &point(s, m, "ShellPort", {0.03f, 0.02f, 0.0f});
        return g;
    }
    case Kind::Lmg: {
        body.box({0.055f, 0.08f, 0.36f}, {0, 0, 0.05f}, kOlive)
            .box({0.04f, 0.085f, 0.22f}, {0, -0.02f, -0.24f}, kBlack, {-5, 0, 0})
            .box({0.03f, 0.09f, 0.035f}, {0, -0.075f, -0.04f}, kBlack, {15, 0, 0})
            .tube(0.016f, 0.45f, {0, 0.01f, 0.45f}, kGunmetal)
            .tube(0.022f, 0.25f, {0, 0.01f, 0.36f}, kBlack, 10)
            .box({0.1f, 0.1f, 0.1f}, {-0.075f, -0.03f, 0.08f}, kOlive)
            .box({0.03f, 0.03f, 0.08f}, {0, 0.06f, 0.05f}, kBlack);
        arm(body, {0, -0.08f, -0.04f}, 1.f);
        arm(body, {-0.02f, -0.05f, 0.3f}, -1.f);
        Object& m = makeModel();
        Parts cover;
        cover.box({0.058f, 0.015f, 0.16f}, Vec3(0), kGunmetal);
        g.action = &piece(s, m, "Cover", {0, 0.045f, 0.05f}, cover);
        Object& belt = point(s, m, "Belt", {-0.03f, 0.02f, 0.08f});
        // The belt hangs to the left in a curve: each cartridge is 0.016 further out, and the drop
        // grows with the square of k. The second is 0.0036 down; the seventh is 0.13 down and
        // 0.096 out.
        for (int k = 0; k < 7; ++k) {
            Parts c;
            c.box({0.012f, 0.05f, 0.012f}, Vec3(0), kBrass)
                .box({0.014f, 0.012f, 0.014f}, {0, 0.02f, 0}, kBlack);
            // Cartridge 1 is the next to feed; 7 hangs furthest out.
            g.cartridges.push_back(&piece(s, belt, ("Bullet" + std::to_string(k + 1)).c_str(),
                                          {-0.016f * float(k), -0.012f * float(k) * float(k) * 0.3f, 0}, c));
        }
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.01f, 0.69f}, 0.12f);
        g.port = &point(s, m, "ShellPort", {0.035f, 0.0f, 0.06f});
        return g;
    }
    case Kind::Coil: {
        body.box({0.07f, 0.09f, 0.3f}, {0, 0, 0.02f}, kSteel)
            .box({0.04f, 0.09f, 0.035f}, {0, -0.08f, -0.05f}, kBlack, {15, 0, 0})
            .box({0.05f, 0.07f, 0.16f}, {0, -0.01f, -0.2f}, kBlack)
            .box({0.075f, 0.02f, 0.22f}, {0, 0.055f, 0.05f}, kRed);
        for (int k = 0; k < 4; ++k)
            body.tube(0.032f, 0.012f, {0, 0.005f, 0.2f + 0.04f * float(k)}, kBrass, 12);
        arm(body, {0, -0.085f, -0.05f}, 1.f);
        arm(body, {-0.02f, -0.05f, 0.15f}, -1.f);
        Object& m = makeModel();
        Parts drum;
        drum.tube(0.035f, 0.05f, Vec3(0), kGunmetal, 6);
        // Six glowing cells ring the drum. At 0.052 long against the drum's 0.05 they stand out
        // 0.001 at both ends; level ends would share a plane and flicker.
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * 60.f * math::kDeg2Rad;
            drum.tube(0.008f, 0.052f, {0.026f * std::cos(a), 0.026f * std::sin(a), 0}, kGlow, 6);
        }
        g.spinner = &piece(s, m, "Clip", {0, 0.005f, 0.0f}, drum);
        Parts barrel;
        barrel.tube(0.014f, 0.3f, Vec3(0), kGunmetal, 10).tube(0.008f, 0.31f, Vec3(0), kGlow, 8);
        g.barrel = &piece(s, m, "Barrel", {0, 0.005f, 0.32f}, barrel);
        // Flash and beam hang on the barrel and follow it if it moves. Their z of 0.17 is measured
        // from the barrel, which puts them at 0.49 in the model.
        g.muzzle = &flash(s, *g.barrel, "Muzzle", {0, 0, 0.17f}, 0.1f);
        g.beam = &point(s, *g.barrel, "Beam", {0, 0, 0.17f});
        return g;
    }
    case Kind::Rocket: {
        // A shoulder tube with a grip, a trigger guard and a folding sight; the warhead shows at the front.
        body.tube(0.05f, 0.9f, {0, 0.03f, 0.12f}, kOlive, 14)
            .tube(0.056f, 0.08f, {0, 0.03f, 0.55f}, kBlack, 14)
            .tube(0.056f, 0.08f, {0, 0.03f, -0.32f}, kBlack, 14)
            .box({0.03f, 0.1f, 0.04f}, {0, -0.06f, 0.0f}, kBlack, {12, 0, 0})
            .box({0.03f, 0.09f, 0.04f}, {0, -0.05f, 0.22f}, kBlack, {8, 0, 0})
            .box({0.012f, 0.05f, 0.03f}, {-0.055f, 0.08f, 0.25f}, kBlack)
            .box({0.02f, 0.015f, 0.015f}, {-0.055f, 0.105f, 0.25f}, kRed);
        arm(body, {0, -0.07f, 0.0f}, 1.f);
        arm(body, {-0.01f, -0.06f, 0.22f}, -1.f);
        Object& m = makeModel();
        Parts warhead;
        // The cone goes in through b because Parts has no call for one. Centred at 0.13 and 0.14
        // long, its base meets the tube's front end at 0.06 and its tip reaches 0.2.
        warhead.tube(0.035f, 0.12f, Vec3(0), kOlive, 12)
            .b.add(Mesh::cone(0.035f, 0.14f, 12), Vec3(0, 0, 0.13f), kAlongZ, Vec3(1), kOlive);
        g.loaded = &piece(s, m, "Rocket", {0, 0.03f, 0.62f}, warhead);
        // Both fields point to the same object, so hiding the loaded rocket also hides whatever is
        // animated as the action.
        g.action = g.loaded;
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.03f, 0.62f}, 0.25f);
        g.launch = &point(s, m, "Launch", {0, 0.03f, 0.8f});
        return g;
    }
    case Kind::Grenadier: {
        // A fat revolving drum of six grenades, a short wide barrel and a folding stock.
        body.box({0.04f, 0.09f, 0.035f}, {0, -0.08f, -0.06f}, kBlack, {15, 0, 0})
            .box({0.03f, 0.05f, 0.25f}, {0, -0.01f, -0.25f}, kBlack, {-4, 0, 0})
            .tube(0.035f, 0.3f, {0, 0.01f, 0.3f}, kGunmetal, 12)
            .tube(0.028f, 0.31f, {0, 0.01f, 0.3f}, kBlack, 12)
            .box({0.05f, 0.03f, 0.26f}, {0, 0.07f, 0.12f}, kGunmetal)
            .box({0.012f, 0.03f, 0.02f}, {0, 0.1f, 0.22f}, kBlack);
        arm(body, {0, -0.085f, -0.06f}, 1.f);
        arm(body, {-0.02f, -0.05f, 0.3f}, -1.f);
        Object& m = makeModel();
        Parts drum;
        drum.tube(0.06f, 0.12f, Vec3(0), kOlive, 12);
        Object& cylinder = piece(s, m, "Cylinder", {0, -0.0f, 0.05f}, drum);
        g.action = &cylinder;
        // Laid out as in the revolver, on a 0.038 circle. The brass spans z -0.065 to -0.045 and
        // the drum ends at -0.06, so 0.005 of it shows at the back while the olive ball stays
        // inside.
        for (int k = 0; k < 6; ++k) {
            const float a = float(k) * 60.f * math::kDeg2Rad;
            Parts c;
            c.tube(0.018f, 0.02f, Vec3(0), kBrass, 8).ball(0.016f, {0, 0, 0.012f}, kOlive);
            g.cartridges.push_back(&piece(s, cylinder, ("Bullet" + std::to_string(k + 1)).c_str(),
                                          {0.038f * std::cos(a), 0.038f * std::sin(a), -0.055f}, c));
        }
        g.muzzle = &flash(s, m, "Muzzle", {0, 0.01f, 0.46f}, 0.12f);
        g.launch = &point(s, m, "Launch", {0, 0.01f, 0.55f});
        g.port = &point(s, m, "ShellPort", {0, 0, 0.0f});
        return g;
    }
    case Kind::Flame: {
        // A fuel tank slung below, a hose, a long nozzle with a guard and a pilot flame at its tip.
        body.tube(0.07f, 0.3f, {0, -0.1f, 0.02f}, kRed, 14)
            .ball(0.07f, {0, -0.1f, 0.17f}, kRed)
            .ball(0.07f, {0, -0.1f, -0.13f}, kRed)
            .tube(0.02f, 0.55f, {0, 0.02f, 0.25f}, kSteel, 10)
            .tube(0.03f, 0.08f, {0, 0.02f, 0.55f}, kBlack, 10)
            .box({0.035f, 0.09f, 0.04f}, {0, -0.04f, -0.02f}, kBlack, {15, 0, 0})
            .box({0.035f, 0.08f, 0.04f}, {0, -0.03f, 0.3f}, kBlack)
            .tube(0.012f, 0.2f, {0.04f, -0.04f, 0.13f}, kBlack, 6);
        arm(body, {0, -0.05f, -0.02f}, 1.f);
        arm(body, {-0.015f, -0.045f, 0.3f}, -1.f);
        Object& m = makeModel();
        // The pilot flame fills the muzzle field and starts hidden like a flash, so code that
        // toggles the muzzle works here too. It is a small blue cone with its own material and
        // does not go through flash().
        Object& pilot = s.createObject("Muzzle", &m);
        pilot.transform().setLocalPosition({0, 0.02f, 0.6f});
        MeshBuilder fb;
        fb.add(Mesh::cone(0.012f, 0.05f, 8), Vec3(0, 0, 0.02f), kAlongZ, Vec3(1), Vec4(0.5f, 0.7f, 1.f, 1));
        static auto glow = eng::Material::create(eng::ShaderKind::Unlit, Vec4(1));
        pilot.addComponent<eng::MeshRenderer>(fb.buildShared(false), glow);
        pilot.setActive(false);
        g.muzzle = &pilot;
        g.flame = &point(s, m, "Flame", {0, 0.02f, 0.62f});
        return g;
    }
    case Kind::Disc: {
        // A motor housing with two handles; the blade turns under a half guard at the front.
        body.box({0.1f, 0.1f, 0.18f}, {0, 0, -0.02f}, kRed)
            .tube(0.04f, 0.12f, {0, 0.02f, -0.14f}, kBlack, 10)
            .box({0.03f, 0.1f, 0.04f}, {0, -0.08f, -0.06f}, kBlack, {15, 0, 0})
            .box({0.12f, 0.03f, 0.03f}, {-0.06f, 0.07f, 0.05f}, kBlack)
            .box({0.02f, 0.18f, 0.05f}, {0.06f, 0.03f, 0.14f}, kGunmetal)
            .box({0.2f, 0.02f, 0.05f}, {0.0f, 0.12f, 0.14f}, kGunmetal);
        arm(body, {0, -0.09f, -0.06f}, 1.f);
        arm(body, {-0.1f, 0.06f, 0.05f}, -1.f);
        Object& m = makeModel();
        Parts blade;
        blade.b.add(Mesh::cylinder(0.11f, 0.004f, 24), Vec3(0), kAlongZ, Vec3(1), kSteel);
        blade.b.add(Mesh::cylinder(0.02f, 0.01f, 8), Vec3(0), kAlongZ, Vec3(1), kBlack);
        // Eight teeth at steps of 0.785 rad, close to the 45 degrees each is turned by, so every
        // tooth points outward. Each spans 0.095 to 0.115 from the centre and passes the blade's
        // 0.11 edge by 0.005.
        for (int k = 0; k < 8; ++k)
            blade.box({0.02f, 0.012f, 0.006f},
                      {0.105f * std::cos(float(k) * 0.785f), 0.105f * std::sin(float(k) * 0.785f), 0},
                      kGunmetal, {0, 0, float(k) * 45.f});
        // The blade stands upright across the aim, its axle pointing right.
        // Turned partly toward the view so the player sees the teeth.
        Object& mount = point(s, m, "Mount", {0.0f, 0.04f, 0.17f});
        // The yaw is on the mount so the disc below can spin about its own z axis without
        // upsetting it. At 60 degrees the axle points 0.87 right and 0.5 ahead.
        mount.transform().setLocalEulerAngles({0, 60, 0});
        g.disc = &piece(s, mount, "Disc", Vec3(0), blade);
        g.sparks = &point(s, m, "Sparks", {0, -0.09f, 0.2f});
        return g;
    }
    // Hand and blade form one mesh, as nothing on the knife moves by itself; body stays empty
    // here.
    case Kind::Knife: {
        Parts hand;
        hand.box({0.028f, 0.03f, 0.11f}, {0, 0, 0}, kBlack)
            .box({0.05f, 0.012f, 0.012f}, {0, 0, 0.06f}, kSteel)
            .box({0.006f, 0.03f, 0.17f}, {0, 0.02f, 0.14f}, kSteel, {-12, 0, 0})
            .box({0.005f, 0.014f, 0.05f}, {0, 0.045f, 0.22f}, kSteel, {-30, 0, 0});
        arm(hand, {0, -0.01f, -0.02f}, 1.f);
        g.model = &piece(s, weapon, "Model", Vec3(0), hand);
        return g;
    }
    }
    // Reached only by a kind with no case above. Nothing in g has been filled in then, which is
    // why build() tests the model before scaling it.
    return g;
}

// Makes a new mesh on every call, unlike crateMesh() and the others that keep a static one, so a
// caller that throws many cases should hold on to the result.
std::shared_ptr<eng::Mesh> caseMesh(bool shotgun) {
    MeshBuilder b;
    if (shotgun) {
        b.add(Mesh::cylinder(0.01f, 0.055f, 8), Vec3(0), kAlongZ, Vec3(1), kRed);
        b.add(Mesh::cylinder(0.0105f, 0.012f, 8), Vec3(0, 0, -0.025f), kAlongZ, Vec3(1), kBrass);
    } else {
        b.add(Mesh::cylinder(0.005f, 0.03f, 8), Vec3(0), kAlongZ, Vec3(1), kBrass);
    }
    return b.buildShared(false);
}

// Stands upright on y, so nothing is turned along z. The stretched ball ends at 0.054 and the neck
// starts at 0.045, so they overlap without a gap. Each call builds a new mesh.
std::shared_ptr<eng::Mesh> grenadeMesh() {
    MeshBuilder b;
    b.add(Mesh::sphere(0.045f, 10, 8), Vec3(0), Quat(1, 0, 0, 0), Vec3(1, 1.2f, 1), kOlive);
    b.add(Mesh::cylinder(0.015f, 0.03f, 8), Vec3(0, 0.06f, 0), Quat(1, 0, 0, 0), Vec3(1), kSteel);
    b.add(Mesh::box({0.01f, 0.06f, 0.015f}), Vec3(0.02f, 0.035f, 0), math::euler(0, 0, -15), Vec3(1), kSteel);
    return b.buildShared(true);
}

// Built on the first call and then shared by all crates, so it must not be altered for one crate
// alone. The outside is a cube of side 1 centred on the origin.
std::shared_ptr<eng::Mesh> crateMesh() {
    static auto m = [] {
        const Vec4 wood{0.62f, 0.45f, 0.25f, 1}, dark{0.45f, 0.31f, 0.16f, 1};
        MeshBuilder b;
        b.add(Mesh::box({0.96f, 0.96f, 0.96f}), Vec3(0), Quat(1, 0, 0, 0), Vec3(1), wood);
        // The beams' outer faces lie at 0.45 + 0.05 = 0.5, which is 0.02 proud of the 0.96 core.
        for (float y : {-0.45f, 0.45f})
            for (float z : {-0.45f, 0.45f})
                b.add(Mesh::box({1.f, 0.1f, 0.1f}), Vec3(0, y, z), Quat(1, 0, 0, 0), Vec3(1), dark);
        for (float x : {-0.45f, 0.45f})
            for (float z : {-0.45f, 0.45f})
                b.add(Mesh::box({0.1f, 1.f, 0.1f}), Vec3(x, 0, z), Quat(1, 0, 0, 0), Vec3(1), dark);
        // Turned by 45 degrees, the brace reaches (0.65 + 0.05) x 0.707 = 0.495 each way, just
        // inside the 0.5 edge. In depth it runs from 0.48 to 0.5, so it rests on the core and ends
        // level with the beams.
        b.add(Mesh::box({1.3f, 0.1f, 0.02f}), Vec3(0, 0, 0.49f), math::euler(0, 0, 45), Vec3(1), dark);
        b.add(Mesh::box({1.3f, 0.1f, 0.02f}), Vec3(0, 0, -0.49f), math::euler(0, 0, 45), Vec3(1), dark);
        return b.buildShared(true);
    }();
    return m;
}

std::shared_ptr<eng::Mesh> plankMesh() {
    static auto m = [] {
        MeshBuilder b;
        b.add(Mesh::box({0.9f, 0.12f, 0.04f}), Vec3(0), Quat(1, 0, 0, 0), Vec3(1),
              Vec4(0.6f, 0.43f, 0.24f, 1));
        return b.buildShared(true);
    }();
    return m;
}

// Points along z and has the same 0.035 radius as the warhead on the Rocket weapon, so the two
// need changing together to keep matching.
std::shared_ptr<eng::Mesh> rocketMesh() {
    static auto m = [] {
        MeshBuilder b;
        b.add(Mesh::cylinder(0.035f, 0.5f, 10), Vec3(0), kAlongZ, Vec3(1), kOlive);
        b.add(Mesh::cone(0.035f, 0.14f, 10), Vec3(0, 0, 0.32f), kAlongZ, Vec3(1), kOlive);
        // Each box passes through the axis and shows on both sides, so four boxes at 45 degree
        // steps give eight fins. A fin stands 0.06 - 0.035 = 0.025 out from the tube.
        for (int k = 0; k < 4; ++k)
            b.add(Mesh::box({0.004f, 0.12f, 0.08f}), Vec3(0, 0, -0.22f), math::euler(0, 0, 45.f * float(k)),
                  Vec3(1), kBlack);
        return b.buildShared(true);
    }();
    return m;
}

std::shared_ptr<eng::Mesh> slugMesh() {
    static auto m = [] {
        MeshBuilder b;
        b.add(Mesh::cylinder(0.02f, 0.04f, 8), Vec3(0), kAlongZ, Vec3(1), kBrass);
        // Centred on the front end of the case, so half the ball shows and forms a round nose.
        b.add(Mesh::sphere(0.02f, 8, 6), Vec3(0, 0, 0.02f), Quat(1, 0, 0, 0), Vec3(1), kOlive);
        return b.buildShared(true);
    }();
    return m;
}

std::shared_ptr<eng::Mesh> barrelMesh() {
    static auto m = [] {
        MeshBuilder b;
        const Vec4 paint{0.72f, 0.14f, 0.08f, 1}, band{0.25f, 0.24f, 0.22f, 1}, mark{0.95f, 0.8f, 0.1f, 1};
        b.add(Mesh::cylinder(0.3f, 0.9f, 16), Vec3(0), Quat(1, 0, 0, 0), Vec3(1), paint);
        for (float y : {-0.3f, 0.f, 0.3f})
            b.add(Mesh::cylinder(0.31f, 0.04f, 16), Vec3(0, y, 0), Quat(1, 0, 0, 0), Vec3(1), band);
        b.add(Mesh::box({0.22f, 0.22f, 0.02f}), Vec3(0, 0.15f, -0.3f), math::euler(0, 0, 45), Vec3(1), mark);
        b.add(Mesh::box({0.22f, 0.22f, 0.02f}), Vec3(0, 0.15f, 0.3f), math::euler(0, 0, 45), Vec3(1), mark);
        return b.buildShared(true);
    }();
    return m;
}

// The base is 0.35 high around the origin, so its bottom is at -0.175 where the full barrel's is
// at -0.45. Put in a barrel's place, it has to go 0.275 lower to stand on the same ground.
std::shared_ptr<eng::Mesh> wreckMesh() {
    static auto m = [] {
        MeshBuilder b;
        const Vec4 soot{0.12f, 0.1f, 0.09f, 1}, paint{0.4f, 0.1f, 0.06f, 1};
        b.add(Mesh::cylinder(0.3f, 0.35f, 14), Vec3(0), Quat(1, 0, 0, 0), Vec3(1), soot);
        // The shards are centred at 0.25, above the base's rim at 0.175, so they stick up out of
        // it. Odd ones are soot and even ones paint.
        for (int k = 0; k < 6; ++k)
            b.add(Mesh::box({0.12f, 0.25f, 0.02f}),
                  Vec3(0.28f * std::cos(float(k)), 0.25f, 0.28f * std::sin(float(k))),
                  math::euler(25.f, float(k) * 60.f, 0), Vec3(1), k % 2 ? soot : paint);
        return b.buildShared(true);
    }();
    return m;
}

// Paints a white silhouette on a clear 64 x 32 picture from a few rectangles given in pixels. A
// kind with no case leaves the list empty and the picture blank. Each call makes a new texture.
std::shared_ptr<eng::Texture> iconPicture(Kind kind) {
    struct R {
        int x, y, w, h;
    };
    std::vector<R> rects;
    switch (kind) {
    case Kind::Pistols:
        rects = {{4, 18, 22, 6}, {6, 8, 6, 11}, {36, 18, 22, 6}, {38, 8, 6, 11}};
        break;
    case Kind::Revolver:
        rects = {{10, 18, 40, 5}, {18, 14, 12, 10}, {10, 6, 7, 12}};
        break;
    case Kind::Rifle:
        rects = {{2, 16, 56, 6}, {2, 12, 12, 8}, {24, 6, 6, 10}, {30, 8, 5, 10}};
        break;
    case Kind::Shotgun:
        rects = {{2, 16, 60, 5}, {2, 11, 16, 8}, {34, 13, 14, 4}};
        break;
    case Kind::Sniper:
        rects = {{1, 16, 62, 4}, {1, 11, 16, 8}, {22, 21, 18, 5}, {24, 13, 4, 4}};
        break;
    case Kind::Lmg:
        rects = {{2, 15, 58, 8}, {2, 11, 12, 8}, {26, 6, 10, 10}, {44, 8, 2, 8}};
        break;
    case Kind::Coil:
        rects = {{6, 13, 44, 12}, {50, 17, 12, 4}, {14, 6, 6, 8}, {30, 11, 8, 16}};
        break;
    case Kind::Rocket:
        rects = {{2, 12, 56, 9}, {58, 13, 5, 7}, {20, 21, 5, 8}, {34, 21, 5, 6}, {30, 7, 3, 5}};
        break;
    case Kind::Grenadier:
        rects = {{22, 9, 16, 16}, {38, 13, 22, 7}, {4, 14, 18, 5}, {26, 25, 5, 6}};
        break;
    case Kind::Flame:
        rects = {{10, 19, 26, 10}, {8, 12, 48, 4}, {56, 11, 6, 6}, {20, 15, 5, 5}};
        break;
    case Kind::Disc:
        rects = {{4, 12, 24, 10}, {34, 4, 24, 24}, {28, 15, 6, 4}, {10, 22, 5, 7}};
        break;
    case Kind::Knife:
        rects = {{6, 14, 16, 6}, {22, 12, 3, 10}, {25, 15, 30, 4}, {55, 16, 4, 2}};
        break;
    }
    eng::Image img(64, 32, 0x00000000u);
    // Rectangles are cut off at 64 and 32, while x and y in the tables have to be zero or more.
    // Overlaps do no harm, as both write the same white.
    for (const R& r : rects)
        for (int y = r.y; y < r.y + r.h && y < 32; ++y)
            for (int x = r.x; x < r.x + r.w && x < 64; ++x)
                img.set(x, y, 255, 255, 255, 255);
    return eng::Texture::create(std::move(img), "icon");
}

} // namespace game::weaponmodels
