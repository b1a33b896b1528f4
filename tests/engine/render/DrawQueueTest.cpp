#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class DrawQueueTest : public HeadlessFixture {
protected:
    void SetUp() override {
        useScreen(800, 600);
        cam = &scene->createObject("Camera").addComponent<Camera>();
    }
    MeshRenderer& put(const Vec3& p, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
        Object& o = scene->createObject("Thing");
        o.transform().setPosition(p);
        return o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    DrawQueue build() {
        DrawQueue q;
        q.build(*cam, scene->system<RenderWorld>());
        return q;
    }
    Scene* scene = &engine.scene();
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> box = Mesh::share(Mesh::box());
};

} // namespace

TEST_F(DrawQueueTest, EqualMeshAndMaterialShareOneBatch) {
    auto sphere = Mesh::share(Mesh::sphere());
    auto a = Material::create(), b = Material::create();
    for (int i = 0; i < 12; ++i) put(Vec3(float(i % 4) - 1.5f, float(i / 4) - 1.f, 10), i % 3 ? box : sphere, i % 2 ? a : b);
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
    put(Vec3(0, 0, 10), box, Material::create());  // ahead
    put(Vec3(0, 0, -10), box, Material::create()); // behind
    put(Vec3(100, 0, 10), box, Material::create()); // far to the side
    put(Vec3(0, 0, 2000), box, Material::create()); // past the far plane
    MeshRenderer& hidden = put(Vec3(0, 1, 10), box, Material::create());
    hidden.object().setLayer(5);
    cam->cullingMask = ~(1u << 5);
    DrawQueue q = build();
    EXPECT_EQ(q.visibleRenderers, 1);
    EXPECT_EQ(q.culledRenderers, 3);
    // A big object whose centre is off screen still shows when its bounds reach into the view.
    MeshRenderer& wall = put(Vec3(12, 0, 10), box, Material::create());
    wall.transform().setLocalScale(Vec3(20, 1, 1));
    EXPECT_EQ(build().visibleRenderers, 2);
}

TEST_F(DrawQueueTest, MaterialsMapToSubMeshesAndExtraOnesDrawAgain) {
    MeshBuilder b;
    b.add(Mesh::box(), Vec3(0), math::identity(), Vec3(1), Vec4(1), 0);
    b.add(Mesh::sphere(), Vec3(0, 1, 0), math::identity(), Vec3(1), Vec4(1), 1);
    auto twoPart = b.buildShared();
    auto m0 = Material::create(), m1 = Material::create(), m2 = Material::create();
    MeshRenderer& r = put(Vec3(0, 0, 10), twoPart, m0);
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
    EXPECT_EQ(build().opaque.size(), 2u);
}

TEST_F(DrawQueueTest, TransparentThingsGoFarToNearAfterTheQueueOrder) {
    auto glass = Material::create(ShaderKind::Unlit, Vec4(1, 1, 1, 0.5f));
    glass->blend = BlendMode::Alpha;
    auto late = Material::create(ShaderKind::Unlit);
    late->blend = BlendMode::Additive;
    late->queue = 1;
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
    for (const auto& t : q.transparent) EXPECT_LT(t.batch.firstInstance, q.instances.size());
}

TEST_F(DrawQueueTest, DisabledRenderersAndEmptyMeshesAreSkipped) {
    MeshRenderer& off = put(Vec3(0, 0, 10), box, Material::create());
    off.setEnabled(false);
    put(Vec3(0, 0, 10), nullptr, Material::create());
    put(Vec3(0, 0, 10), Mesh::share(Mesh()), Material::create());
    EXPECT_TRUE(build().opaque.empty());
    off.setEnabled(true);
    EXPECT_EQ(build().opaque.size(), 1u);
}
