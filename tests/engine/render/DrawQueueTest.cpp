/*
 * Builds draw queues from small scenes and checks what would be submitted, without drawing it. A
 * build takes the camera and the scene's render world: opaque meshes are grouped into instanced
 * batches, while transparent meshes, particles and lines become entries of one sorted list.
 * Particles and lines write their geometry into the queue's own vertex and index arrays, and each
 * entry holds a range of them. A queue is a snapshot, so tests build again after each change to
 * the scene. Batches refer to meshes and materials by plain pointer, which is how the tests tell
 * them apart.
 */
#include "engine/render/DrawQueue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/HeightField.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace eng;

namespace {

// The camera keeps its default pose at the origin, so the z given to an object on the axis is also
// its distance from the camera.
class DrawQueueTest : public HeadlessFixture {
  protected:
    void SetUp() override {
        useScreen(800, 600);
        cam = &scene->createObject("Camera").addComponent<Camera>();
    }
    // Each call makes a new object, and the mesh may be null. The returned component lets a test
    // change layer, scale or detail settings before it builds.
    MeshRenderer& put(const Vec3& p, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
        Object& o = scene->createObject("Thing");
        o.transform().setPosition(p);
        return o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    // Still particles of one size and colour at the object's position, `count` of them.
    ParticleSystem& puff(const Vec3& p, int count, float size = 2.f, float rotation = 0.f) {
        Object& o = scene->createObject("Puff");
        o.transform().setPosition(p);
        auto& ps = o.addComponent<ParticleSystem>();
        ps.rateOverTime = 0;
        ps.shape = ParticleSystem::Shape::Point;
        // Speed, size and rotation are ranges; giving both ends the same value leaves nothing to
        // chance, so quad corners can be predicted exactly.
        ps.startSpeed = {0, 0};
        ps.startSize = {size, size};
        ps.startRotation = {rotation, rotation};
        ps.startColor = ps.startColor2 = Vec4(1, 0, 0, 0.5f);
        ps.simulationSpace = ParticleSystem::Space::World;
        // Emitting comes last so that the particles are born with the settings above. With a rate
        // of 0, this call is their one source unless a test adds another.
        ps.emit(count);
        return ps;
    }
    LineRenderer& line(std::vector<Vec3> points) {
        auto& l = scene->createObject("Line").addComponent<LineRenderer>();
        l.setPositions(std::move(points));
        return l;
    }
    DrawQueue build() {
        DrawQueue q;
        q.build(*cam, scene->system<RenderWorld>());
        return q;
    }
    Scene* scene = &engine.scene();
    Camera* cam = nullptr;
    // One shared mesh for all the boxes: batches form by mesh identity, so a fresh box for each
    // object would keep them from merging.
    std::shared_ptr<Mesh> box = Mesh::share(Mesh::box());
};

} // namespace

TEST_F(DrawQueueTest, EqualMeshAndMaterialShareOneBatch) {
    auto sphere = Mesh::share(Mesh::sphere());
    auto a = Material::create(), b = Material::create();
    // The pairs repeat every six objects: each material gets four boxes and two spheres, so the
    // batches hold 4, 4, 2 and 2 instances.
    for (int i = 0; i < 12; ++i)
        put(Vec3(float(i % 4) - 1.5f, float(i / 4) - 1.f, 10), i % 3 ? box : sphere, i % 2 ? a : b);
    DrawQueue q = build();
    ASSERT_EQ(q.opaque.size(), 4u); // {box, sphere} x {a, b}
    uint32_t total = 0, next = 0;
    for (const auto& batch : q.opaque) {
        EXPECT_EQ(batch.firstInstance, next); // instance ranges follow each other
        next += batch.instanceCount;
        total += batch.instanceCount;
    }
    EXPECT_EQ(total, 12u);
    EXPECT_EQ(q.instances.size(), 12u);
    EXPECT_EQ(q.visibleRenderers, 12);
}

TEST_F(DrawQueueTest, ThingsOutsideTheViewOrOnHiddenLayersAreLeftOut) {
    put(Vec3(0, 0, 10), box, Material::create());   // ahead
    put(Vec3(0, 0, -10), box, Material::create());  // behind
    put(Vec3(100, 0, 10), box, Material::create()); // far to the side
    put(Vec3(0, 0, 2000), box, Material::create()); // past the far plane
    // It stands well inside the view, so its layer is the one thing that can leave it out.
    MeshRenderer& hidden = put(Vec3(0, 1, 10), box, Material::create());
    hidden.object().setLayer(5);
    cam->cullingMask = ~(1u << 5);
    DrawQueue q = build();
    EXPECT_EQ(q.visibleRenderers, 1);
    // Five renderers exist, but the one on the hidden layer counts neither as visible nor as
    // culled.
    EXPECT_EQ(q.culledRenderers, 3);
    // A big object whose centre is off screen still shows when its bounds reach into the view.
    MeshRenderer& wall = put(Vec3(12, 0, 10), box, Material::create());
    wall.transform().setLocalScale(Vec3(20, 1, 1));
    EXPECT_EQ(build().visibleRenderers, 2);
}

TEST_F(DrawQueueTest, MaterialsMapToSubMeshesAndExtraOnesDrawAgain) {
    MeshBuilder b;
    // The last argument picks the sub-mesh: the box goes into part 0 and the sphere into part 1.
    b.add(Mesh::box(), Vec3(0), math::identity(), Vec3(1), Vec4(1), 0);
    b.add(Mesh::sphere(), Vec3(0, 1, 0), math::identity(), Vec3(1), Vec4(1), 1);
    auto twoPart = b.buildShared();
    auto m0 = Material::create(), m1 = Material::create(), m2 = Material::create();
    MeshRenderer& r = put(Vec3(0, 0, 10), twoPart, m0);
    // Materials pair with parts by position, and any beyond the last part draw that part again: m0
    // takes part 0, m1 and m2 both take part 1.
    r.materials = {m0, m1, m2};
    DrawQueue q = build();
    ASSERT_EQ(q.opaque.size(), 3u);
    int lastPart = 0;
    for (const auto& batch : q.opaque)
        if (batch.range.start == twoPart->subMesh(1).start) ++lastPart;
    EXPECT_EQ(lastPart, 2); // m1 and the extra m2 both draw sub-mesh 1

    r.materials = {nullptr}; // a null material: the grey fallback, and sub-mesh 1 goes undrawn
    q = build();
    ASSERT_EQ(q.opaque.size(), 1u);
    EXPECT_EQ(q.opaque[0].material, &DrawQueue::fallbackMaterial());
    EXPECT_EQ(q.opaque[0].range.start, 0u);
    r.materials.clear(); // none at all: both parts in grey
    // The parts share a mesh and a material yet stay two batches, since a batch without runs
    // covers a single index range.
    EXPECT_EQ(build().opaque.size(), 2u);
}

TEST_F(DrawQueueTest, TransparentThingsGoFarToNearAfterTheQueueOrder) {
    auto glass = Material::create(ShaderKind::Unlit, Vec4(1, 1, 1, 0.5f));
    // The blend mode is what sends a material to the transparent list; the additive one below gets
    // there with its default colour.
    glass->blend = BlendMode::Alpha;
    auto late = Material::create(ShaderKind::Unlit);
    late->blend = BlendMode::Additive;
    late->queue = 1;
    // The distances are added out of order, 5, 20, 3, 12, so the expected order cannot come from
    // creation order.
    put(Vec3(0, 0, 5), box, glass);
    put(Vec3(0, 0, 20), box, glass);
    put(Vec3(0, 0, 3), box, late);
    put(Vec3(0, 0, 12), box, glass);
    DrawQueue q = build();
    EXPECT_TRUE(q.opaque.empty());
    ASSERT_EQ(q.transparent.size(), 4u);
    EXPECT_NEAR(q.transparent[0].distance, 20, 1e-3f);
    EXPECT_NEAR(q.transparent[1].distance, 12, 1e-3f);
    EXPECT_NEAR(q.transparent[2].distance, 5, 1e-3f);
    EXPECT_EQ(q.transparent[3].batch.material, late.get()); // a later queue draws last, however near
    // Transparent meshes draw from the same instance array as the opaque batches, so their first
    // instance must be a valid position in it.
    for (const auto& t : q.transparent)
        EXPECT_LT(t.batch.firstInstance, q.instances.size());
}

TEST_F(DrawQueueTest, DisabledRenderersAndEmptyMeshesAreSkipped) {
    MeshRenderer& off = put(Vec3(0, 0, 10), box, Material::create());
    off.setEnabled(false);
    // A null mesh and a mesh without geometry both stand in full view, so nothing but the missing
    // geometry can leave them out.
    put(Vec3(0, 0, 10), nullptr, Material::create());
    put(Vec3(0, 0, 10), Mesh::share(Mesh()), Material::create());
    EXPECT_TRUE(build().opaque.empty());
    off.setEnabled(true);
    // Exactly one batch returns, which also shows that the null and the empty mesh are still
    // skipped.
    EXPECT_EQ(build().opaque.size(), 1u);
}

// The camera sits at the origin looking along +Z, so right is +X and up is +Y.
TEST_F(DrawQueueTest, ParticlesBecomeQuadsFacingTheCameraInTheirColour) {
    struct Case {
        float rotation;
        Vec3 firstCorner; // the bottom-left corner before the turn
    };
    // Size 2 puts the corners 1 from the centre. A positive rotation turns counter-clockwise as
    // the camera sees it, taking (x, y) to (-y, x), so 90 degrees moves (-1, -1) to (1, -1).
    const Case cases[] = {{0.f, Vec3(-1, -1, 10)}, {90.f, Vec3(1, -1, 10)}};
    for (const Case& c : cases) {
        ParticleSystem& ps = puff(Vec3(0, 0, 10), 3, 2.f, c.rotation);
        DrawQueue q = build();
        ASSERT_EQ(q.transparent.size(), 1u);
        const DrawQueue::Transparent& t = q.transparent[0];
        EXPECT_EQ(t.kind, DrawQueue::Transparent::Kind::Particles);
        EXPECT_EQ(t.material, &DrawQueue::particleMaterial());
        // The soft round dot belongs to the built-in particle material; a system with a material
        // of its own, as at the end of this test, goes without it.
        EXPECT_TRUE(t.softDot);
        EXPECT_NEAR(t.distance, 10, 1e-4f);
        // Three particles at four vertices and six indices each.
        ASSERT_EQ(q.vertices.size(), 12u);
        EXPECT_EQ(t.firstIndex, 0u);
        EXPECT_EQ(t.indexCount, 18u);
        // Each corner is the one before it turned by 90 degrees: from (-1, -1) come (1, -1), (1,
        // 1) and (-1, 1).
        const Vec3 corners[] = {c.firstCorner, Vec3(-c.firstCorner.y, c.firstCorner.x, 10),
                                Vec3(-c.firstCorner.x, -c.firstCorner.y, 10),
                                Vec3(c.firstCorner.y, -c.firstCorner.x, 10)};
        const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (size_t i = 0; i < q.vertices.size(); ++i) {
            const Vertex& v = q.vertices[i];
            EXPECT_NEAR(glm::length(v.position - corners[i % 4]), 0.f, 1e-5f)
                << "rotation " << c.rotation << " corner " << i;
            // Texture coordinates stay with their corner, so the picture turns together with the
            // quad.
            EXPECT_EQ(v.uv, uvs[i % 4]);
            EXPECT_NEAR(glm::length(v.color - Vec4(1, 0, 0, 0.5f)), 0.f, 1e-6f);
            EXPECT_NEAR(glm::length(v.normal - Vec3(0, 0, -1)), 0.f, 1e-6f);
        }
        // Two triangles a quad, each quad on its own four vertices.
        for (size_t i = 0; i < q.indices.size(); ++i)
            EXPECT_EQ(q.indices[i] / 4, i / 6);
        // Removed at once, because a system left in the scene would add a second entry to the next
        // case's queue.
        scene->destroyImmediate(ps.object());
    }

    ParticleSystem& own = puff(Vec3(0, 0, 10), 1);
    own.material = Material::create(ShaderKind::Unlit);
    DrawQueue q = build();
    ASSERT_EQ(q.transparent.size(), 1u);
    EXPECT_EQ(q.transparent[0].material, own.material.get());
    EXPECT_FALSE(q.transparent[0].softDot);
}

TEST_F(DrawQueueTest, LinesBecomeAStripWhoseWidthAndColourRunFromStartToEnd) {
    LineRenderer& l = line({Vec3(-2, 0, 10), Vec3(0, 0, 10), Vec3(2, 0, 10)});
    l.startWidth = 1.f;
    l.endWidth = 0.f;
    l.startColor = Vec4(1, 0, 0, 1);
    l.endColor = Vec4(0, 0, 1, 0);
    DrawQueue q = build();
    ASSERT_EQ(q.transparent.size(), 1u);
    const DrawQueue::Transparent& t = q.transparent[0];
    EXPECT_EQ(t.kind, DrawQueue::Transparent::Kind::Line);
    EXPECT_EQ(t.material, &DrawQueue::lineMaterial());
    EXPECT_NEAR(t.distance, 10, 1e-4f); // from the middle of the points
    // Every point gives a pair of vertices: the even one on the lower edge with v = 0, the odd one
    // on the upper edge with v = 1.
    ASSERT_EQ(q.vertices.size(), 6u);
    EXPECT_EQ(t.indexCount, 12u); // two segments
    // Seen from the origin the strip widens along +Y, half the width to each side.
    const float halfWidth[] = {0.5f, 0.25f, 0.f};
    for (size_t i = 0; i < 3; ++i) {
        const Vec3 p = l.positions[i];
        // The points are evenly spaced, so the fraction along the line is 0, 0.5 and 1 whether it
        // is measured by index or by length.
        const float k = float(i) * 0.5f;
        EXPECT_NEAR(glm::length(q.vertices[i * 2].position - (p - Vec3(0, halfWidth[i], 0))), 0.f, 1e-5f)
            << i;
        EXPECT_NEAR(glm::length(q.vertices[i * 2 + 1].position - (p + Vec3(0, halfWidth[i], 0))), 0.f, 1e-5f)
            << i;
        EXPECT_EQ(q.vertices[i * 2].color, glm::mix(l.startColor, l.endColor, k));
        EXPECT_EQ(q.vertices[i * 2].uv, Vec2(k, 0));
        EXPECT_EQ(q.vertices[i * 2 + 1].uv, Vec2(k, 1));
    }

    // A closed loop goes back to its first point; points in local space follow the object.
    l.loop = true;
    l.useWorldSpace = false;
    l.transform().setPosition(Vec3(0, 0, 5));
    // This replaces the arrays that t refers into, so the entry has to be read from q again below.
    q = build();
    // The closing point adds a fourth pair, making 8 vertices and three segments of six indices.
    // Vertices 6 and 7 repeat the first point, whose local z of 10 is now 15 in the world.
    ASSERT_EQ(q.vertices.size(), 8u);
    EXPECT_EQ(q.transparent[0].indexCount, 18u);
    EXPECT_NEAR(q.vertices[6].position.x, -2.f, 1e-5f);
    EXPECT_NEAR(q.vertices[6].position.z, 15.f, 1e-5f);
    EXPECT_NEAR(q.transparent[0].distance, 15.f, 1e-4f);
}

TEST_F(DrawQueueTest, MeshesParticlesAndLinesSortTogetherAndOwnTheirIndexRanges) {
    auto glass = Material::create(ShaderKind::Unlit, Vec4(1, 1, 1, 0.5f));
    glass->blend = BlendMode::Alpha;
    auto late = Material::create(ShaderKind::Unlit);
    late->blend = BlendMode::Additive;
    late->queue = 1;
    put(Vec3(0, 0, 20), box, glass);
    puff(Vec3(0, 0, 5), 4);
    line({Vec3(-1, 0, 12), Vec3(1, 0, 12)});
    line({Vec3(-1, 0, 3), Vec3(1, 0, 3)}).material = late;
    puff(Vec3(0, 0, 30), 2);
    // Left out: an empty system, one that doesn't draw, a one-point line and a hidden layer.
    puff(Vec3(0, 0, 8), 0);
    puff(Vec3(0, 0, 8), 3).renderEnabled = false;
    line({Vec3(0, 0, 8)});
    puff(Vec3(0, 0, 8), 3).object().setLayer(5);
    cam->cullingMask = ~(1u << 5);

    using Kind = DrawQueue::Transparent::Kind;
    const std::pair<Kind, float> expected[] = {
        {Kind::Particles, 30}, {Kind::Mesh, 20}, {Kind::Line, 12}, {Kind::Particles, 5}, {Kind::Line, 3}};
    // One queue is reused for both rounds on purpose: if a build kept the old contents, the second
    // round would find ten entries instead of five.
    DrawQueue q;
    for (int rebuild = 0; rebuild < 2; ++rebuild) { // building again starts afresh
        q.build(*cam, scene->system<RenderWorld>());
        ASSERT_EQ(q.transparent.size(), std::size(expected));
        uint32_t covered = 0;
        std::vector<bool> used(q.indices.size(), false);
        for (size_t i = 0; i < std::size(expected); ++i) {
            const DrawQueue::Transparent& t = q.transparent[i];
            EXPECT_EQ(t.kind, expected[i].first) << i;
            EXPECT_NEAR(t.distance, expected[i].second, 1e-3f) << i;
            // Mesh entries draw from their mesh's own indices, so they hold no range in the
            // queue's array.
            if (t.kind == Kind::Mesh) continue;
            for (uint32_t k = t.firstIndex; k < t.firstIndex + t.indexCount; ++k) {
                ASSERT_LT(k, used.size());
                EXPECT_FALSE(used[k]) << "index ranges overlap at " << k;
                used[k] = true;
                EXPECT_LT(q.indices[k], q.vertices.size());
            }
            covered += t.indexCount;
        }
        // With no overlaps found above, equal totals mean the ranges cover the index array
        // exactly, with no index left unowned.
        EXPECT_EQ(covered, q.indices.size());
        // That is 24 + 8 = 32 vertices; the things left out must not leave geometry behind either.
        EXPECT_EQ(q.vertices.size(), 4u * 6u + 2u * 4u); // six particles, two two-point lines
        EXPECT_EQ(q.transparent[4].material, late.get());
    }
}

TEST_F(DrawQueueTest, OpaqueBatchesAndTheirInstancesGoNearToFar) {
    auto a = Material::create(), b = Material::create(), c = Material::create();
    put(Vec3(0, 0, 60), box, a);
    put(Vec3(0, 0, 10), box, b);
    put(Vec3(1, 0, 30), box, c);
    // Added after c's farther instance at 30, so the order within the batch has to come from
    // sorting.
    put(Vec3(-1, 0, 5), box, c); // c's nearest instance is the nearest of all
    put(Vec3(0, 1, 40), box, b);
    DrawQueue q = build();
    ASSERT_EQ(q.opaque.size(), 3u);
    // Batches are ordered by their nearest instance: about 5.1 for c, 10 for b and 60 for a.
    EXPECT_EQ(q.opaque[0].material, c.get());
    EXPECT_EQ(q.opaque[1].material, b.get());
    EXPECT_EQ(q.opaque[2].material, a.get());
    for (const DrawQueue::Batch& batch : q.opaque) {
        float last = -1.f;
        for (uint32_t i = 0; i < batch.instanceCount; ++i) {
            // Column 3 of the model matrix is the translation. Depth can stand in for distance
            // here because the sideways offsets are small.
            const float z = q.instances[batch.firstInstance + i].model[3].z;
            EXPECT_GT(z, last) << "instances of a batch go near to far";
            last = z;
        }
    }
    // The distance is the straight line to the object, the square root of 26 or about 5.1, not its
    // depth of 5.
    EXPECT_FLOAT_EQ(q.opaque[0].distance, glm::length(Vec3(-1, 0, 5) - cam->transform().position()));
}

TEST_F(DrawQueueTest, RenderersBeyondTheirDrawDistanceAreLeftOutAndFarOnesTakeTheCoarseMesh) {
    auto coarse = Mesh::share(Mesh::box(Vec3(0.5f)));
    auto mat = Material::create();
    MeshRenderer& nearOne = put(Vec3(0, 0, 20), box, mat);
    MeshRenderer& farOne = put(Vec3(0, 0, 80), box, mat);
    MeshRenderer& tree = put(Vec3(1, 0, 60), box, mat);
    nearOne.drawDistance = farOne.drawDistance = 50.f;
    tree.lodMesh = coarse;
    tree.lodDistance = 40.f;
    DrawQueue q = build();
    // The box at 80 is past its limit of 50. The tree at 60 has no such limit but is past its
    // detail distance of 40, so it draws from the coarse mesh.
    EXPECT_EQ(q.visibleRenderers, 2); // the near one and the tree
    EXPECT_EQ(q.culledRenderers, 1);
    ASSERT_EQ(q.opaque.size(), 2u);
    int coarseBatches = 0;
    for (const DrawQueue::Batch& b : q.opaque)
        coarseBatches += b.mesh == coarse.get();
    EXPECT_EQ(coarseBatches, 1);

    // A narrower view sees the same things larger: the far one comes back, the tree keeps its detail.
    cam->setFieldOfView(10.f);
    q = build();
    // Distances shrink by tan 5 / tan 30, about 0.15: 80 counts as roughly 12 and 60 as roughly 9,
    // both inside their limits.
    EXPECT_EQ(q.visibleRenderers, 3);
    for (const DrawQueue::Batch& b : q.opaque)
        EXPECT_EQ(b.mesh, box.get());
}

// A chunked ground is culled chunk by chunk: only chunks in the view and within the draw distance are
// submitted, each once, from the coarse mesh when its nearest point is past the detail distance, and the
// kept ranges of each mesh make one batch.
TEST_F(DrawQueueTest, AChunkedGroundIsCulledAndGivenItsDetailChunkByChunk) {
    HeightFieldSettings hs;
    hs.sizeX = hs.sizeZ = 800;
    hs.cells = 64; // eight chunks of 100 m a side
    hs.height = 4;
    const HeightField field = HeightField::fromNoise(hs);
    auto fine = Mesh::share(field.toMesh()), coarse = Mesh::share(field.toCoarseMesh());
    ASSERT_EQ(fine->cells.size(), 64u);
    MeshRenderer& ground = put(Vec3(0, -5, 0), fine, Material::create());
    ground.lodMesh = coarse;
    ground.lodDistance = 150.f;
    // Must match the position given to the ground above: cell bounds are in mesh space, and this
    // moves them into the world.
    const Vec3 lift(0, -5, 0);
    // Which chunk each submitted range belongs to, and from which mesh (1: coarse); -1: not submitted.
    auto chunksOf = [&](const DrawQueue& q) {
        std::vector<int> level(fine->cells.size(), -1);
        for (const DrawQueue::Batch& b : q.opaque) {
            EXPECT_EQ(b.instanceCount, 1u);
            std::vector<SubMesh> ranges(q.runs.begin() + b.firstRun,
                                        q.runs.begin() + b.firstRun + b.runCount);
            // Without runs, the batch draws the one range it carries itself.
            if (b.runCount == 0) ranges = {b.range};
            const Mesh& m = *b.mesh;
            for (const SubMesh& r : ranges)
                for (size_t i = 0; i < m.cells.size(); ++i) {
                    const SubMesh c = m.cells[i].range;
                    // A run may join several chunks, so a chunk counts as submitted when its whole
                    // range lies inside the run.
                    if (c.start < r.start || c.start + c.count > r.start + r.count) continue;
                    // This also catches a chunk submitted from both the fine and the coarse mesh.
                    EXPECT_EQ(level[i], -1) << "chunk " << i << " submitted once";
                    level[i] = b.mesh == coarse.get();
                }
        }
        return level;
    };
    // The nearest and farthest a chunk's box lies from the camera.
    auto span = [&](size_t i) {
        const Bounds& b = fine->cells[i].bounds;
        const Vec3 eye = cam->transform().position();
        const Vec3 lo = b.min + lift, hi = b.max + lift;
        // Clamping the eye to the box gives the box's closest point, or the eye itself, at
        // distance 0, when it is inside.
        const Vec3 nearest = glm::clamp(eye, lo, hi);
        // On each axis the farthest corner is on the side away from the eye: with the eye at 0 and
        // a box from 100 to 200, the eye is below the middle at 150, so 200 is taken.
        const Vec3 farthest(eye.x < (lo.x + hi.x) / 2 ? hi.x : lo.x, eye.y < (lo.y + hi.y) / 2 ? hi.y : lo.y,
                            eye.z < (lo.z + hi.z) / 2 ? hi.z : lo.z);
        return std::pair{glm::length(nearest - eye), glm::length(farthest - eye)};
    };

    DrawQueue q = build(); // from the middle of the ground, looking along +Z
    // One renderer with one material can need at most a fine batch and a coarse one.
    EXPECT_LE(q.opaque.size(), 2u);
    std::vector<int> level = chunksOf(q);
    int shown = 0;
    for (size_t i = 0; i < level.size(); ++i) {
        const Bounds& b = fine->cells[i].bounds;
        const auto [nearest, farthest] = span(i);
        shown += level[i] >= 0;
        // Mesh-space z serves as world z here, since the ground is moved along y alone.
        if (b.max.z < -1.f) EXPECT_EQ(level[i], -1) << "chunk " << i << " lies behind the camera";
        if (b.min.x <= 0.f && b.max.x >= 0.f && b.max.z > 0.f) { // straight ahead
            EXPECT_GE(level[i], 0) << "chunk " << i << " lies ahead";
            // Just the clear cases are checked: a chunk wholly within 150 must be fine and one
            // starting beyond 270 coarse. In between, either is accepted.
            if (farthest < 150.f)
                EXPECT_EQ(level[i], 0) << "chunk " << i << " lies within the detail distance";
            if (nearest > 150.f + 120.f) EXPECT_EQ(level[i], 1) << "chunk " << i << " lies past it";
        }
        if (level[i] >= 0 && nearest < 100.f) EXPECT_EQ(level[i], 0) << "a near chunk keeps its detail";
    }
    EXPECT_GT(shown, 4);
    EXPECT_LT(shown, 40);
    // Fewer runs than chunks is possible only if some run covers more than one chunk.
    EXPECT_LT(q.runs.size(), size_t(shown)) << "neighbouring chunks join into runs";
    EXPECT_GT(std::count(level.begin(), level.end(), 1), 0) << "the far chunks are coarse";

    // Through a scope the far chunks keep their detail; a draw distance leaves out what lies past it.
    cam->setFieldOfView(10.f);
    // Even the far corners of the ground, about 566 away, count as roughly 86 at this angle, short
    // of the detail distance of 150.
    for (int l : chunksOf(build()))
        EXPECT_NE(l, 1);
    // The wide view has to come back first: at 10 degrees a draw distance of 160 would reach past
    // 1000, and no chunk of this ground would be cut.
    cam->setFieldOfView(60.f);
    ground.drawDistance = 160.f;
    level = chunksOf(build());
    for (size_t i = 0; i < level.size(); ++i)
        if (span(i).first > 160.f) EXPECT_EQ(level[i], -1) << "chunk " << i << " lies past the draw distance";
    // A stale cell past the end of its mesh's indices is never submitted.
    fine->cells.push_back({SubMesh{uint32_t(fine->indexCount()), 6}, fine->cells[0].bounds});
    coarse->cells.push_back(coarse->cells[0]);
    ground.drawDistance = 0.f;
    // The loop's range refers to a member of the temporary queue, which keeps the whole queue
    // alive until the loop ends.
    for (const SubMesh& r : build().runs)
        EXPECT_LE(size_t(r.start) + r.count, fine->indexCount());
}

TEST_F(DrawQueueTest, TheDetailChoiceFollowsDistanceViewAndGraphicsSetting) {
    auto fine = Mesh::share(Mesh::box()), coarse = Mesh::share(Mesh::box(Vec3(0.5f)));
    // The choice is a function of the renderer and three numbers, so this one needs no object or
    // scene.
    MeshRenderer r(fine, Material::create());
    r.drawDistance = 100.f;
    r.lodMesh = coarse;
    r.lodDistance = 40.f;
    struct Case {
        float distance, fov, detail;
        const Mesh* want;
    };
    // The expected meshes fit a distance scaled by tan(fov / 2) / tan 30 and divided by the detail
    // setting. At 30 with detail 0.5 that is 60, past 40, so coarse; at 150 with detail 1.6 it is
    // about 94, still inside 100; at 200 with 10 degrees it is about 30, so fine.
    const Case cases[] = {
        {10.f, 60.f, 1.f, fine.get()},   {39.f, 60.f, 1.f, fine.get()},     {41.f, 60.f, 1.f, coarse.get()},
        {99.f, 60.f, 1.f, coarse.get()}, {101.f, 60.f, 1.f, nullptr},       {30.f, 60.f, 0.5f, coarse.get()},
        {60.f, 60.f, 0.5f, nullptr},     {150.f, 60.f, 1.6f, coarse.get()}, {60.f, 60.f, 1.6f, fine.get()},
        {200.f, 10.f, 1.f, fine.get()},  {500.f, 10.f, 1.f, coarse.get()},  {1300.f, 10.f, 1.f, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawQueue::meshAt(r, c.distance, c.fov, c.detail), c.want)
            << c.distance << " m, " << c.fov << " degrees, detail " << c.detail;
    // Without a draw distance or a coarse mesh it is always the mesh itself.
    MeshRenderer plain(fine, Material::create());
    EXPECT_EQ(DrawQueue::meshAt(plain, 5000.f, 60.f, 0.5f), fine.get());
}

TEST_F(DrawQueueTest, ParticlesThinnedByTheGraphicsSettingAreSimulatedButNotSubmitted) {
    RenderSettings::Quality q;
    q.particleDensity = 0.4f;
    RenderSettings::setQuality(q);
    // Starts empty, so the ten particles counted below all come from the burst.
    ParticleSystem& ps = puff(Vec3(0, 0, 10), 0);
    ps.bursts = {{0.f, 10, 1, 0.f}};
    ps.play();
    step(1);
    ASSERT_EQ(ps.particleCount(), 10);
    // A density of 0.4 draws 4 of the 10. Both counts are asserted first, so a failure further
    // down points at the queue and not at the system.
    ASSERT_EQ(ps.drawnCount(), 4);
    DrawQueue shown = build();
    ASSERT_EQ(shown.transparent.size(), 1u);
    EXPECT_EQ(shown.transparent[0].indexCount, 4u * 6u);
    EXPECT_EQ(shown.vertices.size(), 4u * 4u);

    // A system none of whose particles is drawn adds no empty draw.
    q.particleDensity = 0.f;
    RenderSettings::setQuality(q);
    // The burst and the living particles are removed so that the counts below rest on the steady
    // rate alone.
    ps.bursts.clear();
    ps.rateOverTime = 10.f;
    ps.clear();
    step(12); // 0.2 s at ten a second
    // Needed for the last check to mean anything: with no living particles the list would be empty
    // whatever the density.
    ASSERT_GT(ps.particleCount(), 0);
    ASSERT_EQ(ps.drawnCount(), 0);
    EXPECT_TRUE(build().transparent.empty());
}
