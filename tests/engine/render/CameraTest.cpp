/*
 * Checks a camera's conversions between world points, screen pixels, viewport fractions and rays,
 * then its viewport rectangle, its setting limits and the lookups that find cameras in a scene.
 * The tests start from an 800 by 600 screen and one untagged camera, so pixel literals such as
 * (400, 300) for the centre depend on that size. Conversions are compared with each other and with
 * values worked out separately from angles or from the view-projection matrix. The lookup tests
 * add cameras of their own and count on the first one staying untagged.
 */
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace eng;

namespace {

class CameraTest : public HeadlessFixture {
  protected:
    void SetUp() override {
        useScreen(800, 600);
        cam = &scene->createObject("Camera").addComponent<Camera>();
    }
    Scene* scene = &engine.scene();
    Camera* cam = nullptr;
};

// The tolerance applies to each axis by itself, so two points may lie up to about 1.7 times tol
// apart and still pass.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST_F(CameraTest, RayThroughTheCentreIsTheForwardAxisFromTheNearPlane) {
    cam->transform().setPosition(Vec3(1, 2, 3));
    cam->transform().setEulerAngles(Vec3(0, 90, 0)); // yaw right: forward becomes +X
    Ray r = cam->viewportPointToRay(Vec2(0.5f));
    expectNear(r.direction, Vec3(1, 0, 0));
    // The ray starts on the near plane, not at the camera: with the default near distance of 0.3
    // that is (1.3, 2, 3).
    expectNear(r.origin, Vec3(1 + cam->nearClipPlane(), 2, 3));
    Ray s = cam->screenPointToRay(Vec2(400, 300));
    expectNear(s.direction, r.direction);
}

TEST_F(CameraTest, RaysThroughTheViewportEdgesOpenByTheFieldOfView) {
    cam->setFieldOfView(60);
    const float half = 30.f * math::kDeg2Rad;
    const float aspect = 800.f / 600.f;
    struct Case {
        Vec2 viewport;
        float yawDeg, pitchDeg; // expected angles of the ray off the forward axis
    };
    // The field of view is vertical, and the aspect scales the tangent, not the angle: tan 30 is
    // 0.577, times 4/3 is 0.770, which gives about 37.6 degrees to each side rather than 40.
    const float hHalf = std::atan(std::tan(half) * aspect) * math::kRad2Deg;
    const Case cases[] = {
        {{0.5f, 1.f}, 0, 30}, {{0.5f, 0.f}, 0, -30}, {{1.f, 0.5f}, hHalf, 0}, {{0.f, 0.5f}, -hHalf, 0}};
    for (const Case& c : cases) {
        Vec3 d = cam->viewportPointToRay(c.viewport).direction;
        EXPECT_NEAR(std::atan2(d.x, d.z) * math::kRad2Deg, c.yawDeg, 0.01f)
            << c.viewport.x << "," << c.viewport.y;
        EXPECT_NEAR(std::atan2(d.y, d.z) * math::kRad2Deg, c.pitchDeg, 0.01f)
            << c.viewport.x << "," << c.viewport.y;
        EXPECT_NEAR(glm::length(d), 1.f, 1e-5f);
    }
}

TEST_F(CameraTest, WorldAndScreenPointsRoundTrip) {
    cam->transform().setPosition(Vec3(-3, 1, 4));
    cam->transform().setEulerAngles(Vec3(20, 35, 0));
    cam->setFieldOfView(45);
    // The third component is depth along the forward axis in world units; the set covers the
    // centre, two opposite corners and a point close to the camera.
    const Vec3 screenPoints[] = {{400, 300, 10}, {0, 0, 2}, {800, 600, 50}, {123, 456, 0.5f}};
    for (const Vec3& sp : screenPoints) {
        Vec3 world = cam->screenToWorldPoint(sp);
        expectNear(cam->worldToScreenPoint(world), sp, 2e-3f);
        // The point lies on the ray through the same pixel, at its depth along the forward axis.
        Ray r = cam->screenPointToRay(Vec2(sp));
        Vec3 toPoint = world - cam->transform().position();
        EXPECT_NEAR(glm::dot(glm::normalize(toPoint), r.direction), 1.f, 1e-4f);
        // Projecting onto the forward axis gives depth, which for a corner pixel is less than the
        // straight distance to the point.
        EXPECT_NEAR(glm::dot(toPoint, cam->transform().forward()), sp.z, 1e-3f);
    }
}

TEST_F(CameraTest, WorldToScreenAgreesWithTheProjectionMatrix) {
    cam->transform().setPosition(Vec3(0, 5, 0));
    cam->transform().setEulerAngles(Vec3(10, -20, 0));
    const Vec3 p(2, 3, 20);
    Vec4 clip = cam->viewProjectionMatrix() * Vec4(p, 1);
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 screen = cam->worldToScreenPoint(p);
    // Clip coordinates run from -1 to 1, so 0 lands on pixel 400. Neither axis is flipped: screen
    // y grows upwards from the bottom edge.
    EXPECT_NEAR(screen.x, (ndc.x * 0.5f + 0.5f) * 800.f, 0.01f);
    EXPECT_NEAR(screen.y, (ndc.y * 0.5f + 0.5f) * 600.f, 0.01f);
    EXPECT_GT(screen.z, 0.f);
    EXPECT_LT(cam->worldToScreenPoint(Vec3(0, 5, -10)).z, 0.f); // behind the camera
}

TEST_F(CameraTest, ViewportRectangleMapsScreenPointsIntoIt) {
    cam->setViewport({0.5f, 0, 0.5f, 1}); // the right half
    Rect r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 400);
    EXPECT_FLOAT_EQ(r.w, 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.f / 600.f);
    // Pixel 600 is 200 into a rectangle 400 wide that starts at 400, hence 0.5; the depth passes
    // through unchanged.
    expectNear(cam->screenToViewportPoint(Vec3(600, 300, 1)), Vec3(0.5f, 0.5f, 1));
    expectNear(cam->screenPointToRay(Vec2(600, 300)).direction, Vec3(0, 0, 1));
    cam->setViewport({0.8f, -1, 1, 3}); // hanging over the edges: clipped to the screen
    // Both ends are cut, not just the origin: x runs from 0.8 to 1.8 and keeps 0.2, y runs from -1
    // to 2 and keeps 0 to 1.
    EXPECT_FLOAT_EQ(cam->viewport().x, 0.8f);
    EXPECT_FLOAT_EQ(cam->viewport().w, 0.2f);
    EXPECT_FLOAT_EQ(cam->viewport().y, 0.f);
    EXPECT_FLOAT_EQ(cam->viewport().h, 1.f);
}

TEST_F(CameraTest, BadSettingsAreRefusedOrClamped) {
    cam->setFieldOfView(500);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
    // An out-of-range number is clamped, but NaN has no nearest limit, so the previous 179 stays
    // and a message is logged.
    cam->setFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179);
    EXPECT_TRUE(Log::contains("field of view"));
    cam->setClipPlanes(5, 1);
    // A near plane beyond the far one is refused as a pair, so both keep their defaults.
    EXPECT_FLOAT_EQ(cam->nearClipPlane(), 0.3f);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 1000.f);
    EXPECT_TRUE(Log::contains("clip planes"));
    cam->setClipPlanes(0.01f, 5000);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 5000.f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr); // untagged
    Object& a = scene->createObject("A");
    Camera& ca = a.addComponent<Camera>();
    a.setTag("MainCamera");
    Object& b = scene->createObject("B");
    Camera& cb = b.addComponent<Camera>();
    b.setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &ca);
    ca.setEnabled(false);
    EXPECT_EQ(Camera::main(), &cb);
    // Deactivating the object hides its camera just as disabling the component does.
    b.setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    ca.setEnabled(true);
    EXPECT_EQ(Camera::main(), &ca);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera& b = scene->createObject("B").addComponent<Camera>();
    Camera& c = scene->createObject("C").addComponent<Camera>();
    b.depth = 5;
    c.depth = -1;
    // Creation order was cam, b, c, so this result can come only from sorting by ascending depth,
    // with cam's default between -1 and 5.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &c);
    EXPECT_EQ(all[1], cam);
    EXPECT_EQ(all[2], &b);
}

TEST_F(CameraTest, LookupsAnswerForTheScenePassedIn) {
    Scene other(7, "Other");
    Object& o = other.createObject("Other camera");
    Camera& oc = o.addComponent<Camera>();
    o.setTag("MainCamera");
    EXPECT_EQ(Camera::main(other), &oc);
    EXPECT_EQ(Camera::main(*scene), nullptr); // the running scene's camera is untagged
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(other), std::vector<Camera*>{&oc});
    EXPECT_EQ(Camera::allCameras(*scene), std::vector<Camera*>{cam});

    // A scene that never drew anything has no cameras, and asking makes it no render world.
    Scene empty(8, "Empty");
    EXPECT_EQ(Camera::main(empty), nullptr);
    EXPECT_TRUE(Camera::allCameras(empty).empty());
    EXPECT_EQ(empty.findSystem<RenderWorld>(), nullptr);
}
