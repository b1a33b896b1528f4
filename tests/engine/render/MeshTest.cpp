/*
 * Checks triangle meshes from four sides: the basic shapes, the builder that composes them, the
 * height field that turns noise into ground, and the release and rebuilding of a mesh's arrays.
 * The helpers walk the index list in threes and judge winding, bounds and covered area from the
 * positions. A mesh with a source function can drop its vertices and indices, still answer
 * questions about itself, and get them back by calling that function. The later tests follow this
 * cycle through copies, edits, a source that builds something else, and the builder.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/HeightField.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <tuple>

using namespace eng;

namespace {

// Every triangle of a convex shape faces away from its centre (clockwise seen from outside),
// normals are unit length, indices stay in range.
void expectClosedOutward(const Mesh& m, const Vec3& centre, const char* what) {
    // ASSERT leaves only this helper, not the test that called it. These checks come first because
    // the loops below read three indices at a time and use them to reach vertices.
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size()) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        Vec3 n = glm::cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3.f;
        // The cross product must point away from the centre. A triangle without area gives 0 and
        // fails too, so this also rules out collapsed triangles.
        EXPECT_GT(glm::dot(n, mid - centre), 0.f) << what << " triangle " << t / 3;
    }
    for (const Vertex& v : m.vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << what;
}

void expectBounds(const Mesh& m, const Vec3& min, const Vec3& max, const char* what) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.bounds().min[k], min[k], 1e-4f) << what << " axis " << k;
        EXPECT_NEAR(m.bounds().max[k], max[k], 1e-4f) << what << " axis " << k;
    }
}

// The same corners and the same triangles, bit for bit.
bool sameArrays(const Mesh& a, const Mesh& b) {
    // Sizes are compared first so that memcmp cannot read past the shorter array. Being a
    // comparison of bytes, it tells 0 from -0. Sub-meshes and bounds are not compared.
    return a.vertices.size() == b.vertices.size() && a.indices == b.indices &&
           std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Vertex)) == 0;
}

// Two boxes in two sub-meshes, faceted, counting how often it is built.
Mesh twoBoxes(int* built = nullptr) {
    if (built) ++*built;
    MeshBuilder b;
    // Fixed inputs make each call give the same bytes, which the source tests rely on when they
    // compare a rebuilt mesh with the first one.
    b.add(Mesh::box(), Vec3(-1, 0, 0), math::euler(0, 30, 0), Vec3(1), Vec4(1), 0);
    b.add(Mesh::box(), Vec3(2, 0, 0), math::euler(20, 0, 0), Vec3(1, 2, 1), Vec4(1), 1);
    return b.build(true);
}

} // namespace

TEST(MeshTest, PrimitivesFaceOutwardAndHaveTheirSizes) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        Vec3 centre, min, max;
    };
    // The centre must lie strictly inside the shape. The cone's base is at y = 0, where the origin
    // would give its base triangles a dot product of 0, so its centre is raised to 0.5. The
    // capsule's height of 3 includes its round ends, giving y from -1.5 to 1.5.
    const Case cases[] = {
        {"box", [] { return Mesh::box(Vec3(2, 4, 6)); }, Vec3(0), Vec3(-1, -2, -3), Vec3(1, 2, 3)},
        {"sphere", [] { return Mesh::sphere(2.f, 12, 8); }, Vec3(0), Vec3(-2), Vec3(2)},
        {"capsule", [] { return Mesh::capsule(0.5f, 3.f, 12, 3); }, Vec3(0), Vec3(-0.5f, -1.5f, -0.5f),
         Vec3(0.5f, 1.5f, 0.5f)},
        {"cylinder", [] { return Mesh::cylinder(1.f, 2.f, 16); }, Vec3(0), Vec3(-1, -1, -1), Vec3(1, 1, 1)},
        {"cone", [] { return Mesh::cone(1.f, 2.f, 16); }, Vec3(0, 0.5f, 0), Vec3(-1, 0, -1), Vec3(1, 2, 1)},
    };
    for (const Case& c : cases) {
        Mesh m = c.make();
        expectClosedOutward(m, c.centre, c.name);
        expectBounds(m, c.min, c.max, c.name);
    }
}

TEST(MeshTest, PlaneFacesUp) {
    Mesh m = Mesh::plane(4, 2, 3, 2);
    // 3 by 2 cells with two triangles each make 12. Its size of 4 by 2 is centred on the origin,
    // so x runs from -2 to 2 and z from -1 to 1.
    EXPECT_EQ(m.triangleCount(), 12);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
    }
    expectBounds(m, Vec3(-2, 0, -1), Vec3(2, 0, 1), "plane");
}

TEST(MeshTest, BadSizesAreReplacedWithALogLine) {
    Log::setEcho(false);
    Log::clear();
    // Radius, segments and rings are all unusable, yet the result must still be a complete closed
    // shape.
    Mesh s = Mesh::sphere(-1.f, 1, 0);
    EXPECT_TRUE(Log::contains("radius"));
    EXPECT_TRUE(Log::contains("segments"));
    expectClosedOutward(s, Vec3(0), "fixed sphere");
    // The NaN radius is replaced by 0.5. The valid height of 1 is kept and gives the same half
    // size in y.
    Mesh c = Mesh::cylinder(std::nanf(""), 1.f);
    expectBounds(c, Vec3(-0.5f), Vec3(0.5f), "fixed cylinder");
}

TEST(MeshTest, FlatShadingGivesEachTriangleItsFaceNormal) {
    Mesh m = Mesh::sphere(1.f, 6, 4);
    const int tris = m.triangleCount();
    m.makeFlatShaded();
    EXPECT_EQ(m.triangleCount(), tris);
    // No vertex is shared any more, so the loop below can take the vertices in threes without the
    // index list.
    EXPECT_EQ(m.vertices.size(), m.indices.size());
    for (size_t t = 0; t < m.vertices.size(); t += 3) {
        Vec3 n = glm::normalize(glm::cross(m.vertices[t + 1].position - m.vertices[t].position,
                                           m.vertices[t + 2].position - m.vertices[t].position));
        // Both normals have unit length, so a dot product of 1 means the same direction.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(glm::dot(m.vertices[t + size_t(k)].normal, n), 1.f, 1e-4f);
    }
}

TEST(MeshTest, IndicesPastTheVerticesAreDropped) {
    Log::setEcho(false);
    Log::clear();
    Mesh m = Mesh::box();
    // Appends one whole triangle, of which only the last index is bad. The whole triangle has to
    // go: dropping 999 alone would leave a list not divisible by three.
    m.indices.insert(m.indices.end(), {0, 1, 999});
    // The arrays were edited in place, so this call is what makes the mesh look at them again and
    // drop the bad triangle.
    m.markChanged();
    EXPECT_EQ(m.triangleCount(), 12);
    EXPECT_TRUE(Log::contains("indices past"));
}

TEST(MeshBuilderTest, PartsArePlacedColouredAndSplitIntoSubMeshes) {
    MeshBuilder b;
    b.add(Mesh::box(), Vec3(0, 1, 0), math::identity(), Vec3(1), Vec4(1, 0, 0, 1), 0);
    b.add(Mesh::sphere(0.5f, 8, 6), Vec3(0, 3, 0), math::identity(), Vec3(2), Vec4(0, 1, 0, 1), 1);
    b.add(Mesh::box(), Vec3(5, 0, 0), math::identity(), Vec3(1), Vec4(0, 0, 1, 1), 0);
    Mesh m = b.build();
    ASSERT_EQ(m.subMeshCount(), 2);
    const int boxTris = Mesh::box().triangleCount(), sphereTris = Mesh::sphere(0.5f, 8, 6).triangleCount();
    // The builder groups by sub-mesh, not by order of adding: both boxes come first with 2 * 12 *
    // 3 = 72 indices, and the sphere added between them starts at 72.
    EXPECT_EQ(m.subMesh(0).count, uint32_t(boxTris * 2 * 3));
    EXPECT_EQ(m.subMesh(1).count, uint32_t(sphereTris * 3));
    EXPECT_EQ(m.subMesh(1).start, m.subMesh(0).count);
    // Asking for a sub-mesh past the last one gives an empty range.
    EXPECT_EQ(m.subMesh(2).count, 0u);
    // Colours follow the parts through the index ranges.
    EXPECT_EQ(m.vertices[m.indices[m.subMesh(1).start]].color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(m.vertices[m.indices[0]].color, Vec4(1, 0, 0, 1));
    // The sphere of radius 0.5 is doubled, so it reaches from -1 to 1 in x and z and up to 3 + 1 =
    // 4. The blue box sets the right side at 5 + 0.5, and the lowest point at -0.5.
    expectBounds(m, Vec3(-1.f, -0.5f, -1.f), Vec3(5.5f, 4.f, 1.f), "model");
}

TEST(MeshBuilderTest, MirroredPartsStillFaceOutward) {
    MeshBuilder b;
    // A negative scale on one axis reverses the winding, so the builder has to turn the triangles
    // round again for them to face outward.
    b.add(Mesh::box(), Vec3(0), math::identity(), Vec3(-1, 1, 1));
    expectClosedOutward(b.build(), Vec3(0), "mirrored box");
    MeshBuilder r;
    r.add(Mesh::cone(), Vec3(0), math::euler(90, 0, 0), Vec3(1)); // tip turned towards -Z... or +Z
    Mesh m = r.build(true);
    // The cone's origin lies on its base, so the middle of the bounds serves as the inner point
    // instead.
    Vec3 c = m.bounds().center();
    expectClosedOutward(m, c, "rotated cone");
}

TEST(HeightFieldTest, HeightsFollowTheDrawnSurface) {
    HeightFieldSettings s;
    s.sizeX = 40;
    s.sizeZ = 20;
    s.cells = 8;
    s.height = 10;
    HeightField f = HeightField::fromNoise(s);
    Mesh m = f.toMesh();
    EXPECT_EQ(m.triangleCount(), 8 * 8 * 2);
    // Every vertex of the mesh lies on heightAt, corners and inner points of each facet alike.
    for (size_t t = 0; t < m.vertices.size(); t += 3) {
        // The middle of a facet has the mean of its corner heights only on that facet's own plane.
        // It therefore matches only if heightAt splits each grid cell along the same diagonal as
        // the mesh.
        Vec3 mid = (m.vertices[t].position + m.vertices[t + 1].position + m.vertices[t + 2].position) / 3.f;
        EXPECT_NEAR(f.heightAt(mid.x, mid.z), mid.y, 1e-3f);
        EXPECT_NEAR(f.heightAt(m.vertices[t].position.x, m.vertices[t].position.z), m.vertices[t].position.y,
                    1e-3f);
        EXPECT_GT(m.vertices[t].normal.y, 0.f); // every facet faces up
    }
    EXPECT_FLOAT_EQ(f.heightAt(-1000, -1000), f.sample(0, 0)); // clamps at the edges
    // NaN cannot be clamped to an edge, so it has an answer of its own, 0.
    EXPECT_FLOAT_EQ(f.heightAt(std::nanf(""), 0), 0.f);
}

TEST(HeightFieldTest, NoiseMakesRepeatableHillsWithinTheHeight) {
    HeightFieldSettings s;
    s.cells = 16;
    s.height = 12;
    HeightField a = HeightField::fromNoise(s), b = HeightField::fromNoise(s);
    float lo = 1e9f, hi = -1e9f;
    // 16 cells have 17 samples a side, hence the <=.
    for (int j = 0; j <= 16; ++j)
        for (int i = 0; i <= 16; ++i) {
            EXPECT_EQ(a.sample(i, j), b.sample(i, j));
            lo = std::min(lo, a.sample(i, j));
            hi = std::max(hi, a.sample(i, j));
        }
    EXPECT_GE(lo, -12.f);
    EXPECT_LE(hi, 12.f);
    EXPECT_GT(hi - lo, 0.5f); // not flat
    // Moving the noise window must change the ground; one sample is enough to show it.
    s.noiseOffset = Vec2(50, 50);
    EXPECT_NE(HeightField::fromNoise(s).sample(3, 3), a.sample(3, 3));
}

TEST(HeightFieldTest, BadSettingsAreReplaced) {
    Log::setEcho(false);
    Log::clear();
    HeightFieldSettings s;
    s.cells = 0;
    s.sizeX = -5;
    HeightField f = HeightField::fromNoise(s);
    // Bad settings fall back to 64 cells and a size of 200, not to the nearest allowed value.
    EXPECT_EQ(f.cells(), 64);
    EXPECT_FLOAT_EQ(f.sizeX(), 200.f);
    EXPECT_TRUE(Log::contains("Terrain"));
}

namespace {

// A chunk's triangle edges that lie along its own border, as pairs of corners (x, y, z), smaller corner
// first.
std::set<std::array<float, 6>> borderEdges(const Mesh& m, const MeshCell& cell) {
    const Bounds& b = cell.bounds;
    // Both ends must lie on the same side of the chunk. An edge that cuts across a corner has its
    // ends on two different sides and is left out.
    auto onSide = [&](const Vec3& p, const Vec3& q) {
        auto same = [](float a, float c, float d) {
            return std::abs(a - d) < 1e-4f && std::abs(c - d) < 1e-4f;
        };
        return same(p.x, q.x, b.min.x) || same(p.x, q.x, b.max.x) || same(p.z, q.z, b.min.z) ||
               same(p.z, q.z, b.max.z);
    };
    std::set<std::array<float, 6>> edges;
    for (uint32_t t = cell.range.start; t < cell.range.start + cell.range.count; t += 3)
        for (int e = 0; e < 3; ++e) {
            Vec3 p = m.vertices[m.indices[t + e]].position,
                 q = m.vertices[m.indices[t + (e + 1) % 3]].position;
            if (!onSide(p, q)) continue;
            // Puts the ends in a fixed order, so an edge compares equal whichever way its triangle
            // runs through it. The set compares floats exactly, which works when both meshes take
            // their corners from the same samples.
            if (std::tie(q.x, q.z) < std::tie(p.x, p.z)) std::swap(p, q);
            edges.insert({p.x, p.y, p.z, q.x, q.y, q.z});
        }
    return edges;
}

// The area a range's triangles cover seen from above, each counted positive when it faces up.
float areaFromAbove(const Mesh& m, const SubMesh& r) {
    float area = 0.f;
    for (uint32_t t = r.start; t < r.start + r.count; t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        // Half the y of the cross product is the triangle's area projected onto the ground. A
        // triangle facing down subtracts, and an overlap counts twice.
        area += glm::cross(b - a, c - a).y * 0.5f;
    }
    return area;
}

} // namespace

// The ground comes in chunks a camera culls on its own; its coarse version has the same chunks with fewer
// triangles over the same ground, and keeps each chunk's border at full detail, so any two neighbours meet
// edge for edge whatever detail each is drawn at.
TEST(HeightFieldTest, ChunksCoverTheGroundOnceAndCoarseOnesMeetAnyNeighbourWithoutAGap) {
    HeightFieldSettings s;
    s.sizeX = s.sizeZ = 240;
    s.cells = 48;
    s.height = 12;
    const HeightField f = HeightField::fromNoise(s);
    // The numbers below depend on this: 48 / 6 = 8 chunks a side make 64, each 240 / 8 = 30 units
    // wide with an area of 900.
    ASSERT_EQ(f.chunkCells(), 6);
    const Mesh fine = f.toMesh(), coarse = f.toCoarseMesh();
    ASSERT_EQ(fine.cells.size(), 64u);
    ASSERT_EQ(coarse.cells.size(), fine.cells.size());
    EXPECT_EQ(fine.triangleCount(), 48 * 48 * 2);
    EXPECT_LT(coarse.triangleCount(), fine.triangleCount() / 2);
    const float chunkArea = (240.f / 8) * (240.f / 8);
    // Where the next chunk's range must start, for the fine mesh in [0] and the coarse one in [1].
    // With the totals checked at the end, this shows that the ranges leave no gap and no triangle
    // outside a chunk.
    uint32_t next[2] = {0, 0};
    for (size_t i = 0; i < fine.cells.size(); ++i) {
        const MeshCell *a = &fine.cells[i], *b = &coarse.cells[i];
        // The ranges follow each other through the whole index list.
        EXPECT_EQ(a->range.start, next[0]);
        EXPECT_EQ(b->range.start, next[1]);
        next[0] += a->range.count;
        next[1] += b->range.count;
        EXPECT_EQ(a->range.count, 6u * 6u * 6u) << "two triangles a grid cell";
        EXPECT_LT(b->range.count, a->range.count / 2);
        for (const MeshCell* c : {a, b}) {
            const Mesh& m = c == a ? fine : coarse;
            // One fine triangle covers 5 * 5 / 2 = 12.5, so a single missing or doubled one goes
            // well past the tolerance of 0.5.
            EXPECT_NEAR(areaFromAbove(m, c->range), chunkArea, 0.5f) << "chunk " << i << " covered once";
            for (uint32_t t = c->range.start; t < c->range.start + c->range.count; ++t) {
                const Vec3& p = m.vertices[m.indices[t]].position;
                EXPECT_TRUE(c->bounds.contains(p)) << "chunk " << i;
                EXPECT_GT(m.vertices[m.indices[t]].normal.y, 0.f) << "every facet faces up";
                EXPECT_NEAR(f.heightAt(p.x, p.z), p.y, 1e-3f) << "corners are the field's own samples";
            }
        }
        EXPECT_FLOAT_EQ(a->bounds.min.x, b->bounds.min.x);
        EXPECT_FLOAT_EQ(a->bounds.max.z, b->bounds.max.z);
        const auto edges = borderEdges(fine, *a);
        EXPECT_EQ(edges.size(), 4u * 6u) << "six edges a side";
        // A coarse chunk that skipped a border sample would have longer edges there. Its neighbour
        // at full detail would then meet it with a gap wherever the skipped height is off the
        // straight line.
        EXPECT_EQ(borderEdges(coarse, *b), edges) << "chunk " << i << "'s border at full detail";
    }
    EXPECT_EQ(next[0], fine.indexCount());
    EXPECT_EQ(next[1], coarse.indexCount());
}

TEST(MeshTest, FacetedMeansOneNormalATriangleAndFollowsEdits) {
    Mesh box = Mesh::box();
    // The box needs no flat shading first, as the corners of each of its triangles already share
    // one normal.
    EXPECT_TRUE(box.faceted());
    Mesh sphere = Mesh::sphere();
    EXPECT_FALSE(sphere.faceted()) << "smooth normals differ across a triangle";
    sphere.makeFlatShaded();
    EXPECT_TRUE(sphere.faceted());
    sphere.vertices[1].normal = Vec3(0, 1, 0);
    // The normal was written straight into the array; this call announces the edit, so that
    // faceted() answers for the new normals.
    sphere.markChanged();
    EXPECT_FALSE(sphere.faceted());
    EXPECT_FALSE(Mesh().faceted());
}

// Released arrays leave every answer that needs no arrays as it was, and come back the same from the source.
TEST(MeshSourceTest, ReleasedArraysKeepWhatTheMeshAnswersAndComeBackTheSame) {
    int built = 0;
    const Mesh original = twoBoxes();
    Mesh m = twoBoxes();
    EXPECT_FALSE(m.releaseArrays()) << "nothing could build it again";
    EXPECT_TRUE(m.hasArrays());
    // The function keeps a reference to the counter, so the counter has to outlive the mesh and
    // its copies. It is declared before them and destroyed after them.
    m.setSource([&built] { return twoBoxes(&built); });
    ASSERT_TRUE(m.releaseArrays());
    EXPECT_FALSE(m.hasArrays());
    // Capacity is checked and not size, because clearing a vector empties it but keeps its memory.
    EXPECT_EQ(m.vertices.capacity() + m.indices.capacity(), 0u) << "the memory itself goes";
    // Neither setting the source nor releasing calls it.
    EXPECT_EQ(built, 0);
    EXPECT_EQ(m.triangleCount(), original.triangleCount());
    EXPECT_EQ(m.vertexCount(), original.vertices.size());
    EXPECT_EQ(m.indexCount(), original.indices.size());
    ASSERT_EQ(m.subMeshCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m.subMesh(i).start, original.subMesh(i).start);
        EXPECT_EQ(m.subMesh(i).count, original.subMesh(i).count);
    }
    EXPECT_EQ(m.bounds().min, original.bounds().min);
    EXPECT_EQ(m.bounds().max, original.bounds().max);
    EXPECT_TRUE(m.faceted());
    const uint64_t revision = m.revision();

    Mesh copy = m; // a copy of a released mesh can get its own arrays back
    // The copy took the source along and rebuilds on its own, leaving the mesh it came from
    // released.
    copy.restoreArrays();
    EXPECT_TRUE(sameArrays(copy, original));
    EXPECT_FALSE(m.hasArrays());

    m.restoreArrays();
    // One build for the copy and one for this mesh, so none of the questions answered in between
    // called the source.
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(m.hasArrays());
    EXPECT_TRUE(sameArrays(m, original));
    EXPECT_EQ(m.revision(), revision) << "the same mesh: nothing to upload again for it";
    EXPECT_TRUE(m.releaseArrays()) << "still releasable";

    // The whole-list sub-mesh of a released mesh without sub-meshes is its whole index list.
    HeightFieldSettings hs;
    hs.cells = 4;
    Mesh ground = HeightField::fromNoise(hs).toMesh();
    ASSERT_TRUE(ground.releaseArrays()) << "a height field's mesh is built again from its heights";
    // 4 * 4 cells with two triangles of three indices each make 96, counted although the index
    // array is gone.
    EXPECT_EQ(ground.subMesh(0).count, 4u * 4u * 6u);
    EXPECT_EQ(ground.triangleCount(), 4 * 4 * 2);
}

// An edit, released or not, means the source no longer builds the mesh: the arrays come back first, the edit
// applies to them, and they stay.
TEST(MeshSourceTest, AnEditKeepsTheArraysForGood) {
    const Mesh original = twoBoxes();
    // Each entry runs on a fresh released mesh, so one edit cannot hide what another does. The
    // last one changes no data, but announcing a change alone must bring the arrays back.
    const struct {
        const char* name;
        std::function<void(Mesh&)> edit;
    } edits[] = {
        {"tint", [](Mesh& m) { m.tint(Vec4(0.5f, 1, 1, 1)); }},
        {"flat shading", [](Mesh& m) { m.makeFlatShaded(); }},
        {"normals", [](Mesh& m) { m.recalculateNormals(); }},
        {"changed with nothing edited", [](Mesh& m) { m.markChanged(); }},
    };
    for (const auto& e : edits) {
        Mesh m = twoBoxes();
        m.setSource([] { return twoBoxes(); });
        ASSERT_TRUE(m.releaseArrays()) << e.name;
        // Read after the release, so a higher number later can only come from the edit.
        const uint64_t revision = m.revision();
        e.edit(m);
        EXPECT_TRUE(m.hasArrays()) << e.name;
        EXPECT_FALSE(m.hasSource()) << e.name;
        EXPECT_EQ(m.vertices.size(), original.vertices.size()) << e.name << ": nothing lost";
        EXPECT_EQ(m.triangleCount(), original.triangleCount()) << e.name;
        EXPECT_GT(m.revision(), revision) << e.name << ": uploaded again";
        // The edit dropped the source, and without one the mesh refuses to release, since
        // rebuilding would lose the edit.
        EXPECT_FALSE(m.releaseArrays()) << e.name;
    }
    Mesh tinted = twoBoxes();
    tinted.setSource([] { return twoBoxes(); });
    ASSERT_TRUE(tinted.releaseArrays());
    tinted.tint(Vec4(0.5f, 1, 1, 1));
    // The tint multiplies the colour the vertices had before the release, so it was applied to the
    // arrays after they came back.
    EXPECT_FLOAT_EQ(tinted.vertices[0].color.x, original.vertices[0].color.x * 0.5f);
}

// A source that builds something else is taken as an edit: the mesh is what it built, with its own bounds
// and no sub-mesh range past its indices.
TEST(MeshSourceTest, ASourceThatBuildsAnotherMeshIsLoggedAndTaken) {
    Log::setEcho(false);
    Log::clear();
    Mesh m = twoBoxes();
    // The new mesh has one box with 12 * 3 = 36 indices where the old had two. The old second
    // range began at 36, past the last index, so the old sub-meshes cannot be kept.
    m.setSource([] { return Mesh::box(Vec3(0.5f)); });
    ASSERT_TRUE(m.releaseArrays());
    m.restoreArrays();
    EXPECT_TRUE(Log::contains("Mesh source built"));
    EXPECT_TRUE(sameArrays(m, Mesh::box(Vec3(0.5f))));
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.subMesh(0).count, m.indices.size());
    EXPECT_FLOAT_EQ(m.bounds().max.x, 0.25f);
    EXPECT_FALSE(m.hasSource());
}

// A released part is composed from its arrays built again, and the part itself stays released.
TEST(MeshSourceTest, ABuilderComposesAReleasedPartFromItsSource) {
    Mesh part = twoBoxes();
    part.setSource([] { return twoBoxes(); });
    ASSERT_TRUE(part.releaseArrays());
    const Mesh composed = MeshBuilder().add(part, Vec3(0, 1, 0)).build();
    const Mesh expected = MeshBuilder().add(twoBoxes(), Vec3(0, 1, 0)).build();
    // Two empty meshes would also compare as equal, so this makes sure that something was
    // composed.
    EXPECT_FALSE(composed.indices.empty());
    EXPECT_TRUE(sameArrays(composed, expected));
    EXPECT_FALSE(part.hasArrays());
}
