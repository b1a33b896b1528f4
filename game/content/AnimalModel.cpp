/*
 * Builds an animal out of boxes, cylinders and cones, sized and coloured from one species row.
 * buildModel takes the species' meshes from meshesFor, which makes them on first use, and hangs
 * them as separate joints under a Model object. It then adds hit zones if asked and finishes with
 * the animation clips. Each mesh is laid out around its joint's origin, so the offsets in
 * makeMeshes and the joint positions in buildModel must be changed together.
 */
#include "game/content/AnimalModel.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/AnimalKinds.h"
#include "game/content/QuadrupedClips.h"

#include <map>

namespace game::animals {
namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Object;
using eng::Quat;
using eng::Scene;
using eng::Vec3;
using eng::Vec4;
using species::Feature;
using species::Species;
namespace math = eng::math;

// One material serves all the parts, since the colours are given piece by piece to the mesh
// builder; changing it here changes every animal.
std::shared_ptr<eng::Material> furMaterial() {
    static auto m = eng::Material::create(eng::ShaderKind::Lit, Vec4(1));
    return m;
}

// t = 0 gives a and t = 1 gives b; t is not clamped, and alpha is mixed along with the colour.
Vec4 mixc(const Vec4& a, const Vec4& b, float t) { return a + (b - a) * t; }

// The meshes of one species are built once and shared by every animal of it, so they draw instanced.
struct PartMeshes {
    // The origin is the trunk's centre for the body, the shoulders for the head and the hip for a
    // leg. Left and right legs share a mesh.
    std::shared_ptr<Mesh> body, head, tail, frontLeg, backLeg;
};

// Works with +z towards the head, +y up and x across. Paired pieces come from loops in which s is
// -1 for one side and 1 for the other.
PartMeshes makeMeshes(const Species& sp) {
    const float L = sp.bodyLength, D = sp.bodyDepth, W = sp.bodyWidth, h = sp.headSize;
    const bool lizard = sp.feature == Feature::Lizard, bird = sp.feature == Feature::Bird;
    PartMeshes m;

    // Body: slices along its length, so stripes and patches come from the colouring alone.
    MeshBuilder body;
    const int slices = 8;
    for (int i = 0; i < slices; ++i) {
        // t is the middle of the slice, from 0.0625 to 0.9375, so a 1.6 m body has slice centres
        // from z = -0.7 to 0.7.
        float t = (float(i) + 0.5f) / slices;
        float z = -L / 2 + t * L;
        // Rounder at the ends.
        float taper = 1.f - 0.35f * std::pow(std::abs(t - 0.5f) * 2.f, 3.f);
        Vec4 c = sp.coat;
        // Odd slices take the accent: four of the eight, the foremost included.
        if (sp.striped && i % 2 == 1) c = sp.accent;
        // Each slice is 2 per cent longer than its share, so neighbours overlap and leave no gap.
        // The end slices have tapered to about 0.77 of full width and depth, the middle two hardly
        // at all.
        body.add(Mesh::box(Vec3(W * taper, D * taper, L / slices * 1.02f)), Vec3(0, 0, z), Quat(1, 0, 0, 0),
                 Vec3(1), c);
    }
    // Reaches down to -0.525 D, just past the trunk's -0.5 D, so the belly colour shows below the
    // slices instead of being buried in them.
    body.add(Mesh::box(Vec3(W * 0.8f, D * 0.25f, L * 0.8f)), Vec3(0, -D * 0.4f, 0), Quat(1, 0, 0, 0), Vec3(1),
             sp.belly);
    if (sp.patched)
        for (int i = 0; i < 5; ++i) {
            // Five patches run from -0.35 L to 0.33 L, alternating sides, each centred on the
            // flank's surface so that half its 4 cm thickness stands out.
            float z = -L * 0.35f + float(i) * L * 0.17f;
            float side = (i % 2) ? 1.f : -1.f;
            body.add(Mesh::box(Vec3(0.04f, D * 0.45f, L * 0.14f)),
                     Vec3(side * W * 0.5f, D * 0.1f * float(i % 3), z), Quat(1, 0, 0, 0), Vec3(1), sp.accent);
        }
    if (bird) // wings folded along the sides
        body.add(Mesh::box(Vec3(W * 1.1f, D * 0.35f, L * 0.7f)), Vec3(0, D * 0.25f, -L * 0.05f),
                 Quat(1, 0, 0, 0), Vec3(1), mixc(sp.coat, sp.accent, 0.3f));
    m.body = body.buildShared(true);

    // Head, with the neck running back down to the joint at the shoulders.
    MeshBuilder head;
    Vec3 hc(0, sp.neckRise, h * 0.6f);
    // The neck spans the line from the joint to the head's centre hc. For the stag, with a rise of
    // 0.55 and 0.18 forward, it is about 0.58 m long and tilted some 18 degrees from upright.
    float neckLen = std::sqrt(sp.neckRise * sp.neckRise + h * h * 0.36f);
    float neckTilt = std::atan2(h * 0.6f, std::max(0.001f, sp.neckRise)) * math::kRad2Deg;
    if (!lizard && neckLen > 0.05f)
        head.add(Mesh::cylinder(std::min(W, D) * (bird ? 0.12f : 0.28f), neckLen, 6), hc * 0.5f,
                 math::euler(neckTilt, 0, 0), Vec3(1), sp.coat);
    head.add(Mesh::box(Vec3(h * 0.8f, h * 0.8f, h * 1.3f)), hc, Quat(1, 0, 0, 0), Vec3(1), sp.coat);
    // Lies 0.15 h in front of the head box's face; trunk, tusks, snout, nose horns and beard are
    // placed from here.
    Vec3 nose = hc + Vec3(0, -h * 0.15f, h * 0.8f);
    switch (sp.feature) {
    case Feature::Antlers:
        for (float s : {-1.f, 1.f}) {
            Vec3 base = hc + Vec3(s * h * 0.25f, h * 0.4f, -h * 0.1f);
            head.add(Mesh::cylinder(0.025f, 0.6f, 5), base + Vec3(s * 0.1f, 0.28f, 0),
                     math::euler(0, 0, -s * 20.f), Vec3(1), sp.accent);
            // The tines sit 0.2, 0.36 and 0.52 m above the base, each 5 cm further out than the
            // last, to follow the beam's outward lean.
            for (int k = 0; k < 3; ++k)
                head.add(Mesh::cylinder(0.018f, 0.25f, 4),
                         base + Vec3(s * (0.12f + 0.05f * k), 0.2f + 0.16f * k, 0.08f),
                         math::euler(40, 0, -s * 35.f), Vec3(1), sp.accent);
        }
        break;
    case Feature::Horns:
        for (float s : {-1.f, 1.f})
            head.add(Mesh::cone(0.04f, 0.22f, 5), hc + Vec3(s * h * 0.42f, h * 0.35f, 0),
                     math::euler(0, 0, -s * 70.f), Vec3(1), sp.accent);
        break;
    case Feature::CurvedHorns:
        for (float s : {-1.f, 1.f})
            for (int k = 0; k < 5; ++k) {
                // Angles of 20, 52, 84, 116 and 148 degrees set the five segments on an arc of
                // 0.25 m radius, narrowing from 45 mm to 21 mm.
                float a = 20.f + 32.f * float(k);
                Vec3 p = hc + Vec3(s * h * 0.2f, h * 0.4f, -h * 0.1f) +
                         Vec3(0, std::sin(a * math::kDeg2Rad) * 0.25f,
                              -std::cos(a * math::kDeg2Rad) * 0.25f + 0.1f);
                head.add(Mesh::cylinder(0.045f - 0.006f * float(k), 0.12f, 5), p, math::euler(-a, 0, 0),
                         Vec3(1), sp.accent);
            }
        break;
    case Feature::BossHorns:
        head.add(Mesh::box(Vec3(h * 0.9f, h * 0.2f, h * 0.4f)), hc + Vec3(0, h * 0.45f, -h * 0.1f),
                 Quat(1, 0, 0, 0), Vec3(1), sp.accent);
        // The cylinders lie 75 degrees off upright to carry the horns sideways; the cones near
        // their outer ends stand almost straight up.
        for (float s : {-1.f, 1.f}) {
            head.add(Mesh::cylinder(0.06f, 0.45f, 5), hc + Vec3(s * h * 0.6f, h * 0.35f, -h * 0.1f),
                     math::euler(0, 0, s * 75.f), Vec3(1), sp.accent);
            head.add(Mesh::cone(0.05f, 0.25f, 5), hc + Vec3(s * h * 0.85f, h * 0.3f, -h * 0.05f),
                     math::euler(0, 0, -s * 10.f), Vec3(1), sp.accent);
        }
        break;
    case Feature::Trunk:
        for (int k = 0; k < 5; ++k) {
            // Pieces 0.26 m long are set 0.22 m apart, so the trunk stays closed while it narrows
            // from 0.16 to 0.08 m.
            float a = 10.f + 16.f * float(k);
            Vec3 p = nose + Vec3(0, -0.22f * float(k), 0.1f * std::cos(a * math::kDeg2Rad));
            head.add(Mesh::cylinder(0.16f - 0.02f * float(k), 0.26f, 7), p, math::euler(a * 0.3f, 0, 0),
                     Vec3(1), sp.coat);
        }
        for (float s : {-1.f, 1.f}) {
            head.add(Mesh::box(Vec3(0.08f, h * 1.1f, h * 0.9f)), hc + Vec3(s * h * 0.6f, 0, -h * 0.2f),
                     math::euler(0, s * 25.f, 0), Vec3(1), mixc(sp.coat, sp.belly, 0.5f));
            // A 90-degree turn about x lays an upright shape along +z, so 70 degrees leaves the
            // tusks pointing forwards and a little up.
            head.add(Mesh::cone(0.06f, 0.55f, 6), nose + Vec3(s * 0.2f, -0.25f, 0), math::euler(70, 0, 0),
                     Vec3(1), sp.accent);
        }
        break;
    case Feature::LongEars:
        for (float s : {-1.f, 1.f})
            head.add(Mesh::box(Vec3(h * 0.18f, h * 0.9f, h * 0.3f)),
                     hc + Vec3(s * h * 0.25f, h * 0.75f, -h * 0.2f), math::euler(-10, 0, -s * 12.f), Vec3(1),
                     sp.coat);
        break;
    case Feature::Snout:
        head.add(Mesh::cylinder(h * 0.22f, h * 0.35f, 6), nose, math::euler(90, 0, 0), Vec3(1),
                 mixc(sp.coat, sp.accent, 0.4f));
        for (float s : {-1.f, 1.f})
            head.add(Mesh::cone(0.025f, 0.12f, 4), nose + Vec3(s * h * 0.2f, -h * 0.1f, -0.04f),
                     math::euler(-30, 0, 0), Vec3(1), sp.accent);
        break;
    case Feature::NoseHorns:
        head.add(Mesh::cone(0.12f, 0.45f, 6), nose + Vec3(0, h * 0.25f, 0), math::euler(-15, 0, 0), Vec3(1),
                 sp.accent);
        head.add(Mesh::cone(0.08f, 0.22f, 6), nose + Vec3(0, h * 0.35f, -h * 0.45f), Quat(1, 0, 0, 0),
                 Vec3(1), sp.accent);
        break;
    case Feature::Beard:
        head.add(Mesh::cone(0.05f, 0.18f, 4), nose + Vec3(0, -h * 0.35f, -h * 0.2f), math::euler(180, 0, 0),
                 Vec3(1), sp.accent);
        for (float s : {-1.f, 1.f})
            head.add(Mesh::cone(0.03f, 0.18f, 4), hc + Vec3(s * h * 0.2f, h * 0.4f, -h * 0.1f),
                     math::euler(-35, 0, 0), Vec3(1), sp.accent);
        break;
    case Feature::Lizard:
        head.add(Mesh::box(Vec3(h * 0.6f, h * 0.35f, h * 0.8f)), nose, Quat(1, 0, 0, 0), Vec3(1), sp.coat);
        head.add(Mesh::box(Vec3(0.02f, 0.02f, 0.2f)), nose + Vec3(0, -0.05f, h * 0.5f), Quat(1, 0, 0, 0),
                 Vec3(1),
                 sp.accent); // the tongue
        break;
    case Feature::Bird:
        head.add(Mesh::cone(h * 0.3f, h * 1.2f, 6), hc + Vec3(0, -h * 0.1f, h * 0.6f), math::euler(90, 0, 0),
                 Vec3(1), sp.accent);
        break;
    case Feature::None:
        break;
    }
    // Eyes on every head.
    for (float s : {-1.f, 1.f})
        head.add(Mesh::box(Vec3(0.03f, 0.03f, 0.03f) * std::max(1.f, h * 3.f)),
                 hc + Vec3(s * h * 0.41f, h * 0.15f, h * 0.3f), Quat(1, 0, 0, 0), Vec3(1),
                 Vec4(0.05f, 0.04f, 0.03f, 1));
    m.head = head.buildShared(true);

    MeshBuilder tail;
    // The Komodo dragon's 1.8 m body gets a 1.62 m tail, the stag's 1.6 m body one of 0.32 m; the
    // 8 cm floor keeps a tail on very short bodies.
    float tailLen = lizard ? L * 0.9f : bird ? 0.12f : std::max(0.08f, L * 0.2f);
    tail.add(lizard ? Mesh::cone(W * 0.35f, tailLen, 6)
                    : Mesh::cylinder(std::max(0.02f, W * 0.06f), tailLen, 5),
             Vec3(0, lizard ? 0 : -tailLen * 0.45f, lizard ? 0 : -0.03f),
             lizard ? math::euler(-90, 0, 0) : math::euler(-25, 0, 0), Vec3(1),
             sp.striped ? sp.accent : mixc(sp.coat, sp.accent, lizard ? 0.f : 0.3f));
    m.tail = tail.buildShared(true);

    // The leg hangs from the hip at the origin. Upper and lower pieces overlap between 0.47 and
    // 0.545 of its length, which closes the knee, and the foot ends at 1.01 of it. With the hip at
    // H + 0.02 the stag's foot therefore stops about 1 cm above the ground.
    auto leg = [&](bool front) {
        MeshBuilder b;
        float len = sp.legLength;
        float thick = std::max(0.03f, std::min(W, L) * (bird ? 0.05f : 0.16f));
        if (bird && front) {
            // Front "legs" of a bird are its wings, folded and flapping with the stride.
            b.add(Mesh::box(Vec3(0.05f, D * 0.5f, L * 0.5f)), Vec3(0, -D * 0.1f, -L * 0.1f), Quat(1, 0, 0, 0),
                  Vec3(1), sp.coat);
            return b.buildShared(true);
        }
        // Colours the lower leg; the foot uses it too, mixed 70 per cent towards near-black.
        Vec4 c = bird ? Vec4(0.9f, 0.55f, 0.2f, 1) : (sp.striped ? sp.accent : sp.coat);
        b.add(Mesh::box(Vec3(thick, len * 0.55f, thick * 1.1f)), Vec3(0, -len * 0.27f, 0), Quat(1, 0, 0, 0),
              Vec3(1), sp.striped ? sp.coat : sp.coat);
        b.add(Mesh::box(Vec3(thick * 0.75f, len * 0.5f, thick * 0.8f)), Vec3(0, -len * 0.72f, 0),
              Quat(1, 0, 0, 0), Vec3(1), c);
        b.add(Mesh::box(Vec3(thick * 0.9f, len * 0.08f, thick * 1.1f)), Vec3(0, -len * 0.97f, thick * 0.1f),
              Quat(1, 0, 0, 0), Vec3(1), mixc(c, Vec4(0.1f, 0.08f, 0.06f, 1), 0.7f));
        return b.buildShared(true);
    };
    m.frontLeg = leg(true);
    m.backLeg = leg(false);
    return m;
}

// The reference stays valid while other species are added, because std::map does not move its
// entries. There is no lock, so calls must not overlap between threads.
const PartMeshes& meshesFor(const Species& sp) {
    // Keyed by name alone: rows with the same templateName would share the first one's meshes. The
    // key only views the text, so the name must outlive the cache, as the literals in the species
    // table do.
    static std::map<std::string_view, PartMeshes> cache;
    auto it = cache.find(sp.templateName);
    if (it == cache.end()) it = cache.emplace(sp.templateName, makeMeshes(sp)).first;
    return it->second;
}

} // namespace

// The new object's origin is the joint, placed at `at` in the parent's space, so turning the
// object swings the mesh about that point.
Object& modelPart(Scene& s, Object& parent, const char* name, std::shared_ptr<Mesh> mesh, Vec3 at) {
    Object& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.addComponent<eng::MeshRenderer>(std::move(mesh), furMaterial());
    return o;
}

// Centre and size are in the joint's own space. The collider is returned so that a caller can
// adjust it, as organColliders does to switch it off.
eng::BoxCollider& zoneCollider(Object& joint, const char* tag, Vec3 centre, Vec3 size) {
    // The zone collider sits on its own child so its tag is its own, and it moves with the joint.
    Object& z = joint.scene().createObject(std::string("Zone_") + tag, &joint);
    z.setTag(tag);
    auto& c = z.addComponent<eng::BoxCollider>();
    c.setCenter(centre);
    c.setSize(size);
    return c;
}

// Takes the trunk's own measures, with z = 0 at its middle. The heart covers 0.21 L to 0.35 L and
// the lungs 0.03 L to 0.29 L. Where these lengths overlap the heights hardly do: the heart ends at
// -0.05 D and the lungs begin at -0.06 D.
void organColliders(Object& body, float W, float D, float L) {
    // Both sit in the front half of the chest, the heart low behind the forelegs, the lungs above and
    // behind it; a shot through the middle of the trunk misses both.
    // They stay out of the physics world: a bullet always meets the trunk first, and the line on through it
    // is tested against their boxes (VitalZone), so they cost no per-frame sync as the animal moves.
    zoneCollider(body, "Heart", Vec3(0, -D * 0.2f, L * 0.28f), Vec3(W * 0.4f, D * 0.3f, L * 0.14f))
        .setEnabled(false);
    zoneCollider(body, "Lungs", Vec3(0, D * 0.14f, L * 0.16f), Vec3(W * 0.7f, D * 0.4f, L * 0.26f))
        .setEnabled(false);
}

// The model's origin is at ground level, with heights measured up from the feet. Without colliders
// the result has the same look and clips but no hit zones.
Object& buildModel(Scene& s, Object& root, const Species& sp, bool withColliders) {
    const PartMeshes& m = meshesFor(sp);
    const float L = sp.bodyLength, D = sp.bodyDepth, W = sp.bodyWidth, H = sp.legLength, h = sp.headSize;
    const bool lizard = sp.feature == Feature::Lizard;
    Object& model = s.createObject("Model", &root);
    // The trunk rests on the hips, so its centre is half its depth above them: 0.85 + 0.275 =
    // 1.125 m for the stag.
    const float bodyY = H + D * 0.5f;
    Object& body = modelPart(s, model, "Body", m.body, Vec3(0, bodyY, 0));
    // The joint lies just inside the trunk's front end at 0.5 L, so the base of the neck starts
    // within the body.
    Object& head = modelPart(s, model, "Head", m.head, Vec3(0, H + D * 0.75f, L * 0.47f));
    Object& tail = modelPart(s, model, "Tail", m.tail, Vec3(0, H + D * 0.75f, -L * 0.5f));
    const float sx = W * (lizard ? 0.62f : 0.32f), fz = L * 0.36f, bz = -L * 0.36f;
    // The order matters to the loops below: the first two are the front pair, and even entries sit
    // at -x, odd ones at +x.
    Object* legs[4] = {
        &modelPart(s, model, "LegFL", m.frontLeg, Vec3(-sx, H + 0.02f, fz)),
        &modelPart(s, model, "LegFR", m.frontLeg, Vec3(sx, H + 0.02f, fz)),
        &modelPart(s, model, "LegBL", m.backLeg, Vec3(-sx, H + 0.02f, bz)),
        &modelPart(s, model, "LegBR", m.backLeg, Vec3(sx, H + 0.02f, bz)),
    };
    if (lizard) // sprawled legs
        for (int i = 0; i < 4; ++i)
            legs[i]->transform().setLocalRotation(math::euler(0, 0, (i % 2 ? -1.f : 1.f) * 35.f));

    if (withColliders) {
        zoneCollider(body, "body", Vec3(0), Vec3(W, D, L * 0.9f));
        organColliders(body, W, D, L);
        // Uses the same centre as hc in makeMeshes and must move with it. The box is slightly
        // larger than the drawn head; the neck has no zone of its own.
        zoneCollider(head, "head", Vec3(0, sp.neckRise, h * 0.6f), Vec3(h * 0.9f, h * 0.9f, h * 1.4f));
        // Thicker than the drawn leg, which uses 0.16 of the width and a 3 cm floor: about 8.4 cm
        // against 6.7 cm for the stag.
        const float thick = std::max(0.06f, std::min(W, L) * 0.2f);
        for (int i = 0; i < 4; ++i)
            zoneCollider(*legs[i], i < 2 ? "FrontLeg" : "BackLeg", Vec3(0, -H * 0.5f, 0),
                         Vec3(thick, H * 0.95f, thick));
    }

    auto& anim = model.addComponent<eng::Animation>();
    QuadrupedClips::Rig rig = QuadrupedClips::rig(model);
    // Has to be set before the clips are made, since each of them is built from this rig.
    rig.height = bodyY;
    // The 0.35 m floor serves short-legged species: the rabbit's 0.12 m legs would otherwise give
    // a stride of 0.13 m.
    const float stride = std::max(0.35f, H * 1.1f);
    // The walk is stored as "aimPose", so it must be asked for by that name. The stag's stride of
    // 0.935 m at 2 m/s gives 1.03 s; a faster walker gets a shorter time.
    anim.addClip("aimPose", QuadrupedClips::walk(rig, stride / std::max(0.3f, sp.walkSpeed) * 2.2f));
    // The stag gets about 0.5 s, while the rabbit's 0.23 s is raised to the 0.3 s floor. runSpeed
    // is divided by directly, so it must be above zero.
    anim.addClip("Run", QuadrupedClips::run(rig, std::max(0.3f, stride / sp.runSpeed * 4.f)));
    anim.addClip("Idle", QuadrupedClips::idle(rig));
    anim.addClip("Death", QuadrupedClips::death(rig));
    anim.setDefaultClip("Idle");
    // The hit zones hang on the animated joints, so the pose has to keep moving out of view for
    // them to stay in step.
    anim.setAnimateOffscreen(true);
    (void)tail;
    return model;
}

} // namespace game::animals
