/*
 * Builds the rifle models from boxes and cylinders and finds their parts again later. buildModel
 * puts the body on the given object and hangs scope, muzzle, magazine and bolt objects under it,
 * with sizes and colours taken from the rifle's row in kAll. Body, scope and muzzle meshes and the
 * finish materials are created once and then shared by later models. findParts relies on the
 * object names that buildModel gives, so the two must change together.
 */
#include "game/content/RifleModel.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "game/content/RifleKinds.h"

#include <array>
#include <string>

namespace game::rifles {
namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Quat;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

constexpr Quat kNone(1, 0, 0, 0);
// Half the receiver's 0.30 length, as that box is centred on the model's origin. The rig builder
// repeats this 0.15 when it places its muzzle point, so change both together.
constexpr float kReceiverFront = 0.15f; // the barrel starts here
const Vec3 kScopeMount(0, 0.085f, 0.05f);

// Rifle numbers start at 1 and rows at 0; a number outside 1..4, such as 0 or 5, falls back to the
// first row.
const Rifle& row(int k) { return kAll[size_t(k >= 1 && k <= int(kCount) ? k - 1 : 0)]; }

// Scales the colour only; alpha passes through unchanged.
Vec4 shade(const Vec4& c, float f) { return Vec4(c.x * f, c.y * f, c.z * f, c.w); }

// One white material for all parts that carry their colour in the vertices. It is shared, so a
// change to it would show on every such part of every rifle.
const std::shared_ptr<eng::Material>& plain() {
    static const auto m = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
    return m;
}

// Along +z: a cylinder of the given radius and length centred at `centre`.
void tube(MeshBuilder& b, float radius, float length, const Vec3& centre, const Vec4& c, int sub = 0,
          int sides = 10) {
    // The cylinder stands along y, so a quarter turn about x lays it along the barrel's axis.
    b.add(Mesh::cylinder(radius, length, sides), centre, math::euler(90, 0, 0), Vec3(1), c, sub);
}

void box(MeshBuilder& b, const Vec3& size, const Vec3& at, const Vec4& c, int sub = 0, Quat q = kNone) {
    b.add(Mesh::box(size), at, q, Vec3(1), c, sub);
}

// Sub-mesh 0 is the stock in white, coloured by the finish; sub-mesh 1 the metal in its own colours.
void stock(MeshBuilder& b, Stock shape) {
    const Vec4 w(1);
    switch (shape) {
    case Stock::Sporter:
        box(b, {0.05f, 0.11f, 0.30f}, {0, -0.035f, -0.34f}, w, 0, math::euler(-6, 0, 0));
        box(b, {0.042f, 0.06f, 0.12f}, {0, -0.03f, -0.16f}, w);
        box(b, {0.05f, 0.05f, 0.32f}, {0, -0.04f, 0.14f}, w);
        break;
    case Stock::PistolGrip:
        box(b, {0.05f, 0.1f, 0.2f}, {0, -0.01f, -0.3f}, w);
        box(b, {0.03f, 0.03f, 0.1f}, {0, 0.0f, -0.16f}, w);
        box(b, {0.04f, 0.1f, 0.045f}, {0, -0.085f, -0.11f}, w, 0, math::euler(18, 0, 0));
        box(b, {0.065f, 0.065f, 0.22f}, {0, -0.005f, 0.1f}, w);
        break;
    case Stock::Thumbhole:
        box(b, {0.055f, 0.13f, 0.34f}, {0, -0.04f, -0.38f}, w, 0, math::euler(-4, 0, 0));
        box(b, {0.045f, 0.045f, 0.2f}, {0, 0.045f, -0.38f}, w); // raised comb
        // The bridge's underside lies at y = 0 and the grip below it tops out near -0.03, which
        // leaves the opening between them.
        box(b, {0.04f, 0.03f, 0.14f}, {0, 0.015f, -0.16f}, w);  // bridge over the thumb hole
        box(b, {0.045f, 0.085f, 0.05f}, {0, -0.075f, -0.14f}, w, 0, math::euler(12, 0, 0));
        box(b, {0.056f, 0.05f, 0.42f}, {0, -0.04f, 0.17f}, w);
        break;
    case Stock::Chassis:
        // The two rails leave a gap from about y = 0.0075 down to -0.0625, which gives the
        // skeleton look; the butt pad spans both of their ends.
        box(b, {0.03f, 0.025f, 0.3f}, {0, 0.02f, -0.3f}, w);
        box(b, {0.03f, 0.025f, 0.3f}, {0, -0.075f, -0.3f}, w);
        box(b, {0.055f, 0.15f, 0.035f}, {0, -0.03f, -0.46f}, w); // butt pad
        box(b, {0.04f, 0.04f, 0.12f}, {0, 0.055f, -0.33f}, w);   // cheek riser
        box(b, {0.04f, 0.1f, 0.045f}, {0, -0.085f, -0.11f}, w, 0, math::euler(18, 0, 0));
        box(b, {0.07f, 0.07f, 0.34f}, {0, -0.005f, 0.15f}, w); // free-floating handguard
        break;
    }
}

// Builds each rifle's body on first use and returns the same mesh afterwards. The cache is indexed
// by k - 1 without the fallback that row() has, so k must already be 1..4; buildModel corrects it
// before calling.
std::shared_ptr<Mesh> bodyMesh(int k) {
    static std::array<std::shared_ptr<Mesh>, kCount> cache;
    std::shared_ptr<Mesh>& m = cache[size_t(k - 1)];
    if (m) return m;
    const Look& l = row(k).look;
    MeshBuilder b;
    stock(b, l.shape);
    box(b, {0.05f, 0.08f, 0.30f}, {0, 0, 0}, l.metal, 1); // receiver
    // The tube is placed by its centre, so half the length is added to put its back end on the
    // receiver. Hunter's 0.55 barrel is centred at 0.425 and runs from 0.15 to 0.70.
    tube(b, l.barrelRadius, l.barrel, {0, 0.01f, kReceiverFront + l.barrel * 0.5f}, l.metal, 1, 8);
    box(b, {0.012f, 0.035f, 0.06f}, {0, -0.055f, -0.06f}, l.metal, 1); // trigger guard
    // Rings holding the scope, spaced to its tube.
    for (float z : {-0.3f, 0.3f})
        box(b, {0.03f, 0.05f, 0.02f}, {0, 0.045f, kScopeMount.z + z * l.scope}, l.metal, 1);
    m = b.buildShared(true);
    return m;
}

// Scope v: 0 the factory scope; 1 a longer tube; 2 a bigger objective with a sunshade; 3 the largest, with
// turrets and a matte finish.
std::shared_ptr<Mesh> scopeMesh(int k, int v) {
    static std::array<std::array<std::shared_ptr<Mesh>, kVariants>, kCount> cache;
    std::shared_ptr<Mesh>& m = cache[size_t(k - 1)][size_t(v)];
    if (m) return m;
    const Look& l = row(k).look;
    // Both sizes grow from the rifle's factory scope. For Hunter (0.28 and 0.026) variant 3 comes
    // to a length of about 0.431 and an objective radius of 0.0455.
    const float len = l.scope * (1.f + 0.18f * float(v));
    const float obj = l.objective * (1.f + 0.25f * float(v));
    const Vec4 c = v == 3 ? Vec4(0.07f, 0.08f, 0.07f, 1) : shade(l.metal, v == 0 ? 0.7f : 0.5f);
    MeshBuilder b;
    tube(b, 0.02f, len, Vec3(0), c);
    tube(b, obj, 0.06f + 0.01f * float(v), {0, 0, len * 0.5f}, c); // objective bell
    tube(b, 0.026f, 0.05f, {0, 0, -len * 0.5f}, c);                // eyepiece
    // The lens disc's back face sits 2 mm ahead of the bell's front at every variant, since both
    // move out by 0.005 a step; placed any deeper it would vanish inside the bell.
    tube(b, obj * 0.85f, 0.004f, {0, 0, len * 0.5f + 0.034f + 0.005f * float(v)},
         Vec4(0.25f, 0.45f, 0.7f, 1));
    if (v >= 2) tube(b, obj, 0.05f, {0, 0, len * 0.5f + 0.06f + 0.01f * float(v)}, c);     // sunshade
    if (v >= 1) b.add(Mesh::cylinder(0.014f, 0.03f, 8), {0, 0.03f, 0}, kNone, Vec3(1), c); // elevation turret
    // The quarter turn about z points this second turret sideways instead of up.
    if (v == 3) b.add(Mesh::cylinder(0.014f, 0.03f, 8), {0.03f, 0, 0}, math::euler(0, 0, 90), Vec3(1), c);
    m = b.buildShared(true);
    return m;
}

// Muzzle v, its back at the holder: 0 the factory crown; 1 a slotted flash hider; 2 a brake with side ports;
// 3 a long suppressor.
std::shared_ptr<Mesh> muzzleMesh(int k, int v) {
    static std::array<std::array<std::shared_ptr<Mesh>, kVariants>, kCount> cache;
    std::shared_ptr<Mesh>& m = cache[size_t(k - 1)][size_t(v)];
    if (m) return m;
    const Look& l = row(k).look;
    // Widths are multiples of the barrel radius, so a muzzle fits thin and thick barrels alike:
    // the suppressor's radius is 0.0312 on Hunter and 0.0468 on Thunder.
    const float r = l.barrelRadius;
    const Vec4 dark = shade(l.metal, 0.6f);
    MeshBuilder b;
    // Lengthwise offsets are half of each main piece's length, which keeps its back face at z = 0.
    // A new variant needs the same, or it would sink into the barrel or float ahead of it.
    switch (v) {
    case 0:
        tube(b, r * 1.25f, 0.012f, {0, 0, 0.006f}, l.metal, 0, 8);
        break;
    case 1:
        tube(b, r * 1.5f, 0.06f, {0, 0, 0.03f}, dark, 0, 8);
        // Each bar passes through the axis, so four bars 45 degrees apart show eight dark slots.
        // They are 3.4 r long against a tube 3 r across and stand out 0.2 r at each end.
        for (int i = 0; i < 4; ++i)
            box(b, {0.004f, r * 3.4f, 0.04f}, {0, 0, 0.035f}, Vec4(0.05f, 0.05f, 0.05f, 1), 0,
                math::euler(0, 0, 45.f * float(i)));
        break;
    case 2:
        box(b, {r * 3.6f, r * 2.6f, 0.08f}, {0, 0, 0.04f}, dark);
        // The dark bars are wider than the brake's body, 4.6 r against 3.6 r, so they show on both
        // sides as ports.
        for (float z : {0.02f, 0.045f, 0.07f})
            box(b, {r * 4.6f, r * 1.2f, 0.012f}, {0, 0, z}, Vec4(0.05f, 0.05f, 0.05f, 1));
        break;
    default:
        tube(b, r * 2.6f, 0.22f, {0, 0, 0.11f}, Vec4(0.1f, 0.1f, 0.1f, 1), 0, 12);
        tube(b, r * 2.8f, 0.02f, {0, 0, 0.01f}, dark, 0, 12);
        break;
    }
    m = b.buildShared(true);
    return m;
}

// Adds a named child at a local position. A null mesh leaves it without a renderer, as a bare
// holder for variants.
eng::Object& part(eng::Scene& s, eng::Object& parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                  const Vec3& at) {
    eng::Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    if (mesh) o.addComponent<eng::MeshRenderer>(std::move(mesh), plain());
    return o;
}

} // namespace

ModelParts buildModel(eng::Scene& s, eng::Object& root, int k) {
    // Corrected once here, because the mesh caches below index with k directly.
    if (k < 1 || k > int(kCount)) k = 1;
    const Look& l = row(k).look;
    ModelParts p;
    // Material slots follow the sub-meshes: the finish is first for the stock, the plain material
    // second for the metal. Swapping them would paint the metal with the finish.
    p.body = &root.addComponent<eng::MeshRenderer>(bodyMesh(k), finish(k, 0));
    p.body->materials.push_back(plain()); // the metal keeps its vertex colours

    p.scopes = &part(s, root, "Scopes", nullptr, kScopeMount);
    // The holder sits at the barrel's front end, 0.70 for Hunter, so muzzle variants need no
    // offset of their own.
    p.muzzles = &part(s, root, "Muzzles", nullptr, Vec3(0, 0.01f, kReceiverFront + l.barrel));
    // Creation order matters: a child's index is its variant number, and fitRifles copies the
    // children in that order. All variants exist from the start and only number 0 is active.
    for (int v = 0; v < kVariants; ++v) {
        part(s, *p.scopes, std::string(scopeName(v)), scopeMesh(k, v), Vec3(0)).setActive(v == 0);
        part(s, *p.muzzles, std::string(muzzleName(v)), muzzleMesh(k, v), Vec3(0)).setActive(v == 0);
    }
    static const auto plate = Mesh::share(Mesh::box(Vec3(0.035f, 0.015f, 0.07f)));
    std::shared_ptr<Mesh> mag = plate;
    // The box is shifted down by half its depth so that it hangs from the object's origin. The
    // lean is 80 degrees per unit of depth: 10.4 degrees for Ranger's 0.13, 4 degrees for
    // Longbow's 0.05.
    if (l.magazine > 0.f) {
        MeshBuilder b;
        // The longer a magazine, the more it leans forward, as a curved one does.
        box(b, {0.035f, l.magazine, 0.07f}, {0, -l.magazine * 0.5f, 0}, l.metal, 0,
            math::euler(-l.magazine * 80.f, 0, 0));
        mag = b.buildShared(true);
    }
    // The receiver's underside is at -0.04, where a box magazine hangs. The floor plate is centred
    // slightly lower, so most of its thickness shows below the receiver.
    p.magazine = &part(s, root, "Magazine", mag, Vec3(0, l.magazine > 0.f ? -0.04f : -0.045f, 0.03f));
    static const auto boltMesh = Mesh::share(Mesh::box(Vec3(0.02f, 0.02f, 0.07f)));
    // At x = 0.035 the handle's inner face just touches the receiver's right side at 0.025.
    p.bolt = &part(s, root, "Bolt", boltMesh, Vec3(0.035f, 0.03f, -0.05f));
    return p;
}

// The whole table is built on the first call and kept for the life of the process. That call reads
// kAll, so it must not come from another static initialiser that may run before kAll is
// constructed. The returned material is shared; editing it recolours every model that wears it.
const std::shared_ptr<eng::Material>& finish(int k, int m) {
    static const auto all = [] {
        std::array<std::array<std::shared_ptr<eng::Material>, kVariants>, kCount> a;
        using T = eng::ProceduralTextures;
        auto woodland = T::texture(
            T::spots(64, 64, Vec4(0.28f, 0.34f, 0.18f, 1), Vec4(0.2f, 0.14f, 0.08f, 1), 14, 4.f, 11.f),
            "finish_woodland");
        auto tiger = T::texture(
            T::stripes(64, 64, Vec4(0.55f, 0.45f, 0.25f, 1), Vec4(0.1f, 0.1f, 0.08f, 1), 7), "finish_tiger");
        for (size_t r = 0; r < kCount; ++r) {
            // Only this finish differs between rifles. The textured ones use a white base so the
            // pattern keeps its own colours, and each pattern's texture is shared by all rifles.
            a[r][0] = eng::Material::create(eng::ShaderKind::Lit, kAll[r].look.stock);
            a[r][1] = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
            a[r][1]->setMainTexture(woodland);
            a[r][2] = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
            a[r][2]->setMainTexture(tiger);
            a[r][3] = eng::Material::create(eng::ShaderKind::Lit, Vec4(0.86f, 0.88f, 0.9f, 1));
        }
        return a;
    }();
    if (k < 1 || k > int(kCount)) k = 1;
    if (m < 0 || m >= kVariants) m = 0;
    return all[size_t(k - 1)][size_t(m)];
}

// Order must match the variants of scopeMesh. The names also become the objects' names in
// buildModel; an index out of range gives an empty view.
std::string_view scopeName(int v) {
    static constexpr std::string_view n[kVariants] = {"Factory scope", "Long tube", "Wide objective",
                                                      "Tactical scope"};
    return v >= 0 && v < kVariants ? n[v] : std::string_view();
}

// Order must match the cases of muzzleMesh.
std::string_view muzzleName(int v) {
    static constexpr std::string_view n[kVariants] = {"Factory crown", "Flash hider", "Muzzle brake",
                                                      "Suppressor"};
    return v >= 0 && v < kVariants ? n[v] : std::string_view();
}

// Order must match the columns of the table in finish().
std::string_view finishName(int m) {
    static constexpr std::string_view n[kVariants] = {"Factory finish", "Woodland camo", "Tiger stripes",
                                                      "Arctic white"};
    return m >= 0 && m < kVariants ? n[m] : std::string_view();
}

} // namespace game::rifles

namespace game::rifles {
namespace {
// Depth-first search that tests the starting object before its descendants. The first match wins,
// and null means the name is nowhere in the tree.
eng::Object* below(eng::Object& o, std::string_view name) {
    if (o.name() == name) return &o;
    for (eng::Transform* t : o.transform().children())
        if (eng::Object* f = below(t->object(), name)) return f;
    return nullptr;
}
// Looks at direct children only, so an object of the same name deeper in the tree cannot be picked
// up.
eng::Object* child(eng::Object& o, std::string_view name) {
    for (eng::Transform* t : o.transform().children())
        if (t->object().name() == name) return &t->object();
    return nullptr;
}
} // namespace

// The model is searched for at any depth, its parts only directly beneath it. If a single part is
// missing, just that pointer stays null, so callers must check each one.
ModelParts findParts(eng::Object& root, std::string_view modelName) {
    ModelParts p;
    eng::Object* model = below(root, modelName);
    if (!model) return p;
    p.body = model->getComponent<eng::MeshRenderer>();
    p.scopes = child(*model, "Scopes");
    p.muzzles = child(*model, "Muzzles");
    p.magazine = child(*model, "Magazine");
    p.bolt = child(*model, "Bolt");
    return p;
}
} // namespace game::rifles
