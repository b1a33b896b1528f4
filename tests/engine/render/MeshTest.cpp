#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "engine/render/HeightField.h"
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace eng;

namespace {

// Every triangle of a convex shape faces away from its centre (clockwise seen from outside),
// normals are unit length, indices stay in range.
void expectClosedOutward(const Mesh& m, const Vec3& centre, const char* what) {
    ASSERT_FALSE(m.indices.empty()) << what;
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size()) << what;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                   c = m.vertices[m.indices[t + 2]].position;
        Vec3 n = glm::cross(b - a, c - a);
        Vec3 mid = (a + b + c) / 3.f;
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

} // namespace

TEST(MeshTest, PrimitivesFaceOutwardAndHaveTheirSizes) {
    struct Case {
        const char* name;
        std::function<Mesh()> make;
        Vec3 centre, min, max;
    };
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
    Mesh s = Mesh::sphere(-1.f, 1, 0);
    EXPECT_TRUE(Log::contains("radius"));
    EXPECT_TRUE(Log::contains("segments"));
    expectClosedOutward(s, Vec3(0), "fixed sphere");
    Mesh c = Mesh::cylinder(std::nanf(""), 1.f);
    expectBounds(c, Vec3(-0.5f), Vec3(0.5f), "fixed cylinder");
}

TEST(MeshTest, FlatShadingGivesEachTriangleItsFaceNormal) {
    Mesh m = Mesh::sphere(1.f, 6, 4);
    const int tris = m.triangleCount();
    m.makeFlatShaded();
    EXPECT_EQ(m.triangleCount(), tris);
    EXPECT_EQ(m.vertices.size(), m.indices.size());
    for (size_t t = 0; t < m.vertices.size(); t += 3) {
        Vec3 n = glm::normalize(glm::cross(m.vertices[t + 1].position - m.vertices[t].position,
                                           m.vertices[t + 2].position - m.vertices[t].position));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(glm::dot(m.vertices[t + size_t(k)].normal, n), 1.f, 1e-4f);
    }
}

TEST(MeshTest, IndicesPastTheVerticesAreDropped) {
    Log::setEcho(false);
    Log::clear();
    Mesh m = Mesh::box();
    m.indices.insert(m.indices.end(), {0, 1, 999});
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
    EXPECT_EQ(m.subMesh(0).count, uint32_t(boxTris * 2 * 3));
    EXPECT_EQ(m.subMesh(1).count, uint32_t(sphereTris * 3));
    EXPECT_EQ(m.subMesh(1).start, m.subMesh(0).count);
    EXPECT_EQ(m.subMesh(2).count, 0u);
    // Colours follow the parts through the index ranges.
    EXPECT_EQ(m.vertices[m.indices[m.subMesh(1).start]].color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(m.vertices[m.indices[0]].color, Vec4(1, 0, 0, 1));
    expectBounds(m, Vec3(-1.f, -0.5f, -1.f), Vec3(5.5f, 4.f, 1.f), "model");
}

TEST(MeshBuilderTest, MirroredPartsStillFaceOutward) {
    MeshBuilder b;
    b.add(Mesh::box(), Vec3(0), math::identity(), Vec3(-1, 1, 1));
    expectClosedOutward(b.build(), Vec3(0), "mirrored box");
    MeshBuilder r;
    r.add(Mesh::cone(), Vec3(0), math::euler(90, 0, 0), Vec3(1)); // tip turned towards -Z... or +Z
    Mesh m = r.build(true);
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
        Vec3 mid = (m.vertices[t].position + m.vertices[t + 1].position + m.vertices[t + 2].position) / 3.f;
        EXPECT_NEAR(f.heightAt(mid.x, mid.z), mid.y, 1e-3f);
        EXPECT_NEAR(f.heightAt(m.vertices[t].position.x, m.vertices[t].position.z), m.vertices[t].position.y,
                    1e-3f);
        EXPECT_GT(m.vertices[t].normal.y, 0.f); // every facet faces up
    }
    EXPECT_FLOAT_EQ(f.heightAt(-1000, -1000), f.sample(0, 0)); // clamps at the edges
    EXPECT_FLOAT_EQ(f.heightAt(std::nanf(""), 0), 0.f);
}

TEST(HeightFieldTest, NoiseMakesRepeatableHillsWithinTheHeight) {
    HeightFieldSettings s;
    s.cells = 16;
    s.height = 12;
    HeightField a = HeightField::fromNoise(s), b = HeightField::fromNoise(s);
    float lo = 1e9f, hi = -1e9f;
    for (int j = 0; j <= 16; ++j)
        for (int i = 0; i <= 16; ++i) {
            EXPECT_EQ(a.sample(i, j), b.sample(i, j));
            lo = std::min(lo, a.sample(i, j));
            hi = std::max(hi, a.sample(i, j));
        }
    EXPECT_GE(lo, -12.f);
    EXPECT_LE(hi, 12.f);
    EXPECT_GT(hi - lo, 0.5f); // not flat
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
    EXPECT_EQ(f.cells(), 64);
    EXPECT_FLOAT_EQ(f.sizeX(), 200.f);
    EXPECT_TRUE(Log::contains("Terrain"));
}

TEST(MeshTest, FacetedMeansOneNormalATriangleAndFollowsEdits) {
    Mesh box = Mesh::box();
    EXPECT_TRUE(box.faceted());
    Mesh sphere = Mesh::sphere();
    EXPECT_FALSE(sphere.faceted()) << "smooth normals differ across a triangle";
    sphere.makeFlatShaded();
    EXPECT_TRUE(sphere.faceted());
    sphere.vertices[1].normal = Vec3(0, 1, 0);
    sphere.markChanged();
    EXPECT_FALSE(sphere.faceted());
    EXPECT_FALSE(Mesh().faceted());
}
