/*
 * Builds the scenery, the bullet and the shell as single shared meshes out of simple solids with
 * vertex colours. A natural prop seeds its own `Dice` from a fixed base plus `variant`, so a
 * variant has the same shape in each run; the fence, hut and tower draw nothing. A tree's coarse
 * form has to take the same draws as its fine one, or height, crown and colours would change when
 * one replaces the other.
 */
#include "game/content/PropMeshes.h"

#include "engine/core/MathUtil.h"
#include "engine/render/MeshBuilder.h"

#include <random>

namespace game::props {
namespace {

using eng::Mesh;
using eng::MeshBuilder;
using eng::Quat;
using eng::Vec3;
using eng::Vec4;
namespace math = eng::math;

// Content must look the same in every run, whatever --seed says: it has its own generator.
struct Dice {
    explicit Dice(unsigned seed) : g(seed) {}
    float operator()(float a, float b) { return std::uniform_real_distribution<float>(a, b)(g); }
    std::mt19937 g;
};

// Alpha is kept and nothing is clamped: a factor of 1.2 takes the leaf green from 0.52 to 0.624.
Vec4 shade(const Vec4& c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

const Vec4 kBark{0.36f, 0.25f, 0.16f, 1};
const Vec4 kPine{0.16f, 0.36f, 0.20f, 1};
const Vec4 kLeaf{0.30f, 0.52f, 0.22f, 1};
const Vec4 kPalm{0.28f, 0.55f, 0.25f, 1};
const Vec4 kStone{0.52f, 0.51f, 0.49f, 1};
const Vec4 kWood{0.55f, 0.40f, 0.25f, 1};
const Vec4 kRoof{0.45f, 0.20f, 0.15f, 1};

Mesh lumpySphere(Dice& d, float radius, float jitter, bool coarse = false) {
    // Built just to be counted: the loop below draws one number per vertex, so this is how many
    // draws the fine sphere takes.
    const size_t fineVertices = Mesh::sphere(radius, 7, 5).vertices.size();
    Mesh m = coarse ? Mesh::sphere(radius, 5, 3) : Mesh::sphere(radius, 7, 5);
    // Displace shared positions identically so the faceted surface stays closed. The coarse sphere draws
    // from a copy and the stream moves on as for the fine one, so both trees share everything else.
    Dice jitterDice = d;
    for (auto& v : m.vertices) {
        Vec3 p = v.position;
        // Noise of 0.5 leaves the vertex where it is; with a jitter of 0.25, noise of 0.75 moves
        // it out by an eighth (1 + 0.25 * 0.25 * 2 = 1.125).
        float k = 1.f + jitter *
                            (math::perlin(p.x * 3.1f + jitterDice.g() % 7, p.z * 2.7f + p.y * 1.3f) - 0.5f) *
                            2.f;
        v.position = p * k;
    }
    d.g.discard(fineVertices);
    m.recalculateNormals();
    return m;
}

} // namespace

std::shared_ptr<Mesh> pineTree(int variant, bool coarse) {
    Dice d(101 + unsigned(variant));
    float h = d(7.f, 11.f);
    MeshBuilder b;
    b.add(Mesh::cylinder(0.18f, h * 0.35f, coarse ? 4 : 6), Vec3(0, h * 0.175f, 0), Quat(1, 0, 0, 0), Vec3(1),
          kBark);
    int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
        // For h = 10 the tiers stand at 2.2, 3.7, 5.2 and 6.7 m. They rise 1.5 m at a time while a
        // cone is 3.5 m tall, so they overlap and leave no gap.
        float t = float(i) / tiers;
        float r = (1.f - t * 0.75f) * h * 0.22f;
        float y = h * (0.22f + t * 0.6f);
        b.add(Mesh::cone(r, h * 0.35f, coarse ? 5 : 7), Vec3(0, y, 0), math::euler(0, d(0, 60), 0), Vec3(1),
              shade(kPine, 0.85f + 0.1f * float(i)));
    }
    return b.buildShared(true);
}

std::shared_ptr<Mesh> broadleafTree(int variant, bool coarse) {
    Dice d(211 + unsigned(variant));
    float h = d(5.5f, 8.f);
    MeshBuilder b;
    b.add(Mesh::cylinder(0.22f, h * 0.6f, coarse ? 4 : 6), Vec3(0, h * 0.3f, 0), Quat(1, 0, 0, 0), Vec3(1),
          kBark);
    for (int i = 0; i < 4; ++i) {
        Vec3 p(d(-1.2f, 1.2f), h * d(0.62f, 0.85f), d(-1.2f, 1.2f));
        b.add(lumpySphere(d, d(1.3f, 1.9f), 0.25f, coarse), p, Quat(1, 0, 0, 0), Vec3(1),
              shade(kLeaf, d(0.8f, 1.1f)));
    }
    return b.buildShared(true);
}

std::shared_ptr<Mesh> jungleTree(int variant, bool coarse) {
    Dice d(307 + unsigned(variant));
    float h = d(8.f, 10.f);
    MeshBuilder b;
    // A leaning trunk in three pieces, fronds at the top. Far off, the trunk is one straight piece from the
    // foot to the crown and each frond two faces back to back: the same tree in about a third of the faces.
    Vec3 at(0);
    float lean = d(-8.f, 8.f);
    // Both details walk this loop, since `at` has to end at the same crown. The lean grows by half
    // of `lean` a piece: 8 degrees gives 4, 8 and 12, which bends the trunk.
    for (int i = 0; i < 3; ++i) {
        Quat q = math::euler(lean * float(i + 1) * 0.5f, 0, 0);
        Vec3 up = q * Vec3(0, h / 3.f, 0);
        if (!coarse)
            b.add(Mesh::cylinder(0.2f - 0.03f * float(i), h / 3.f, 6), at + up * 0.5f, q, Vec3(1),
                  shade(kBark, 1.1f));
        at += up;
    }
    if (coarse) {
        // Turned about X like the pieces, by the angle that takes the upright trunk onto the foot-to-crown
        // line.
        const float tilt = std::atan2(at.z, at.y) * math::kRad2Deg;
        Quat q = math::euler(tilt, 0, 0);
        // A turn the wrong way leaves the foot-to-crown line, and the opposite angle is taken
        // instead. At a tilt of 8 degrees the wrong sign is 16 degrees off, a cosine of 0.96,
        // below the limit of 0.999.
        if (glm::dot(q * Vec3(0, 1, 0), glm::normalize(at)) < 0.999f) q = math::euler(-tilt, 0, 0);
        b.add(Mesh::cylinder(0.17f, glm::length(at), 4), at * 0.5f, q, Vec3(1), shade(kBark, 1.1f));
    }
    const Mesh leaf = coarse ? Mesh::plane(0.7f, 3.2f) : Mesh{};
    for (int i = 0; i < 7; ++i) {
        float yaw = float(i) * 360.f / 7.f + d(-10, 10);
        Quat q = math::euler(0, yaw, 0) * math::euler(d(60, 80), 0, 0);
        const Vec4 colour = shade(kPalm, d(0.8f, 1.1f));
        // A frond is 3.2 m long and its centre 1.5 m out, so it starts 0.1 m behind the crown
        // point. The draws come before the coarse branch to keep both details alike.
        const Vec3 centre = at + q * Vec3(0, 0, 1.5f);
        if (!coarse) {
            b.add(Mesh::box(Vec3(0.7f, 0.05f, 3.2f)), centre, q, Vec3(1), colour);
            continue;
        }
        b.add(leaf, centre, q, Vec3(1), colour);
        b.add(leaf, centre, q * math::euler(0, 0, 180), Vec3(1), colour); // its underside
    }
    return b.buildShared(true);
}

std::shared_ptr<Mesh> bush(int variant) {
    Dice d(401 + unsigned(variant));
    MeshBuilder b;
    for (int i = 0; i < 3; ++i)
        b.add(lumpySphere(d, d(0.5f, 0.8f), 0.3f), Vec3(d(-0.5f, 0.5f), 0.4f, d(-0.5f, 0.5f)),
              Quat(1, 0, 0, 0), Vec3(1, 0.75f, 1), shade(kLeaf, d(0.7f, 0.95f)));
    return b.buildShared(true);
}

std::shared_ptr<Mesh> rock(int variant) {
    Dice d(503 + unsigned(variant));
    MeshBuilder b;
    // Before jitter the stone reaches 0.48 to 0.72 m down from its centre, more than the 0.35 m it
    // is raised, so its foot is sunk into the ground.
    b.add(lumpySphere(d, 0.8f, 0.35f), Vec3(0, 0.35f, 0), math::euler(0, d(0, 360), 0),
          Vec3(d(0.9f, 1.4f), d(0.6f, 0.9f), d(0.9f, 1.3f)), shade(kStone, d(0.85f, 1.1f)));
    return b.buildShared(true);
}

// The end posts stand at x = 0 and x = 4, so segments set 4 m apart share a post position. The
// rails run from -0.05 to 4.05 and end within the posts' width.
std::shared_ptr<Mesh> fenceSegment() {
    MeshBuilder b;
    for (float x : {0.f, 2.f, 4.f})
        b.add(Mesh::box(Vec3(0.15f, 1.3f, 0.15f)), Vec3(x, 0.65f, 0), Quat(1, 0, 0, 0), Vec3(1),
              shade(kWood, 0.8f));
    for (float y : {0.45f, 1.0f})
        b.add(Mesh::box(Vec3(4.1f, 0.12f, 0.06f)), Vec3(2.f, y, 0.08f), Quat(1, 0, 0, 0), Vec3(1), kWood);
    return b.buildShared(true);
}

// The front is the -Z wall. Door and window stand 0.07 m proud of it, so their faces don't share
// its plane. A roof slab covers about 1.14 m either side of its centre at 1.05: it passes the
// ridge line by about 0.09 m and overhangs the wall by about 0.19 m.
std::shared_ptr<Mesh> hut() {
    MeshBuilder b;
    b.add(Mesh::box(Vec3(5, 2.6f, 4)), Vec3(0, 1.3f, 0), Quat(1, 0, 0, 0), Vec3(1), kWood);
    b.add(Mesh::box(Vec3(1.0f, 1.9f, 0.1f)), Vec3(0.8f, 0.95f, -2.02f), Quat(1, 0, 0, 0), Vec3(1),
          shade(kWood, 0.5f));
    b.add(Mesh::box(Vec3(0.8f, 0.7f, 0.1f)), Vec3(-1.3f, 1.5f, -2.02f), Quat(1, 0, 0, 0), Vec3(1),
          Vec4(0.2f, 0.25f, 0.3f, 1));
    // Pitched roof: two slabs leaning together.
    for (float s : {-1.f, 1.f})
        b.add(Mesh::box(Vec3(5.6f, 0.15f, 2.7f)), Vec3(0, 3.25f, s * 1.05f), math::euler(-s * 32.f, 0, 0),
              Vec3(1), kRoof);
    return b.buildShared(true);
}

std::shared_ptr<Mesh> watchTower() {
    MeshBuilder b;
    for (float x : {-1.2f, 1.2f})
        for (float z : {-1.2f, 1.2f})
            b.add(Mesh::box(Vec3(0.2f, 6.f, 0.2f)), Vec3(x, 3.f, z), Quat(1, 0, 0, 0), Vec3(1),
                  shade(kWood, 0.8f));
    b.add(Mesh::box(Vec3(3.f, 0.2f, 3.f)), Vec3(0, 6.f, 0), Quat(1, 0, 0, 0), Vec3(1), kWood);
    b.add(Mesh::box(Vec3(3.2f, 0.15f, 3.2f)), Vec3(0, 8.2f, 0), math::euler(0, 45, 0), Vec3(1), kRoof);
    return b.buildShared(true);
}

std::shared_ptr<Mesh> grassTuft(int variant) {
    Dice d(601 + unsigned(variant));
    MeshBuilder b;
    for (int i = 0; i < 5; ++i)
        b.add(Mesh::cone(0.06f, d(0.4f, 0.7f), 3), Vec3(d(-0.2f, 0.2f), 0, d(-0.2f, 0.2f)),
              math::euler(d(-15, 15), d(0, 360), d(-15, 15)), Vec3(1), shade(kLeaf, d(0.9f, 1.2f)));
    return b.buildShared(true);
}

std::shared_ptr<Mesh> bulletMesh() {
    // A jacketed spitzer round along +Z, turned from its profile: boat tail, a body with a crimp groove and a
    // long pointed nose. Copper, darker at the groove and the base.
    struct Ring {
        float z, r;
        Vec4 colour;
    };
    const Vec4 copper(0.72f, 0.47f, 0.33f, 1), dark(0.50f, 0.32f, 0.22f, 1);
    // Rings run from base to nose. The last radius is 0.0001 rather than 0, so the tip's triangles
    // keep an area to take a normal from.
    const Ring profile[] = {
        {-0.016f, 0.0030f, dark},   {-0.0125f, 0.0039f, copper}, {-0.0048f, 0.0039f, copper},
        {-0.0045f, 0.00375f, dark}, {-0.0039f, 0.00375f, dark},  {-0.0036f, 0.0039f, copper},
        {0.0020f, 0.0039f, copper}, {0.0060f, 0.0036f, copper},  {0.0100f, 0.0029f, copper},
        {0.0130f, 0.0020f, copper}, {0.0155f, 0.0010f, copper},  {0.0170f, 0.0001f, copper},
    };
    constexpr int kSides = 16;
    Mesh m;
    for (const Ring& ring : profile)
        for (int i = 0; i < kSides; ++i) {
            const float a = 2.f * math::kPi * float(i) / float(kSides);
            eng::Vertex v;
            v.position = Vec3(std::cos(a) * ring.r, std::sin(a) * ring.r, ring.z);
            v.color = ring.colour;
            m.vertices.push_back(v);
        }
    // Each triangle faces away from the axis (the front is clockwise, so the order follows from its normal).
    auto tri = [&m](uint32_t a, uint32_t b, uint32_t c, const Vec3& out) {
        const Vec3& pa = m.vertices[a].position;
        const Vec3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
        if (glm::dot(n, out) < 0.f) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    const int rings = int(std::size(profile));
    for (int k = 0; k + 1 < rings; ++k)
        for (int i = 0; i < kSides; ++i) {
            // The modulo closes the ring: for k = 1 and i = 15 the corners are a = 31, b = 16, c =
            // 47 and d = 32.
            const uint32_t a = uint32_t(k * kSides + i), b = uint32_t(k * kSides + (i + 1) % kSides);
            const uint32_t c = a + kSides, d = b + kSides;
            // The sum of opposite corners points out through the middle of the quad; without its z
            // it is square to the axis, and `tri` needs just the side it marks.
            Vec3 out = m.vertices[a].position + m.vertices[d].position;
            out.z = 0.f;
            tri(a, b, d, out);
            tri(a, d, c, out);
        }
    // Taken before the push, so it is the index the centre vertex gets: 12 rings of 16 make it
    // 192.
    const uint32_t base = uint32_t(m.vertices.size());
    eng::Vertex centre;
    centre.position = Vec3(0, 0, profile[0].z);
    centre.color = dark;
    m.vertices.push_back(centre);
    for (int i = 0; i < kSides; ++i)
        tri(base, uint32_t(i), uint32_t((i + 1) % kSides), Vec3(0, 0, -1));
    m.recalculateNormals();
    m.markChanged();
    return Mesh::share(std::move(m));
}

std::shared_ptr<Mesh> shellMesh() {
    MeshBuilder b;
    // Turned a quarter about X because the cylinder stands along Y; the case then lies along Z
    // like the bullet.
    b.add(Mesh::cylinder(0.006f, 0.05f, 8), Vec3(0), math::euler(90, 0, 0), Vec3(1),
          Vec4(0.8f, 0.62f, 0.22f, 1));
    return b.buildShared(false);
}

} // namespace game::props
