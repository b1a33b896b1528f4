/*
 * Gives render tests an engine that draws offscreen. After SetUp attaches the renderer, a test
 * places cameras and cubes in the current scene, steps the engine with frame(), then reads the
 * picture back through shot() or centre() and compares it using ColorNear.
 */
#pragma once
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

// An engine with an offscreen renderer and a small screen, plus helpers to place things and read pixels.
class RenderFixture : public HeadlessFixture {
  protected:
    static constexpr int kW = 64, kH = 48;

    void SetUp() override {
        useScreen(kW, kH);
        renderer = &engine.addSystem(eng::Renderer::offscreen());
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(renderer->hasContext()) << "no offscreen GL context on this machine";
    }

    /// A camera at the origin looking along +Z, clearing to black.
    eng::Camera& makeCamera(const char* name = "Camera") {
        eng::Object& o = scene->createObject(name);
        auto& c = o.addComponent<eng::Camera>();
        c.clearFlags = eng::CameraClear::SolidColor;
        c.backgroundColor = eng::Vec4(0, 0, 0, 1);
        return c;
    }
    eng::MeshRenderer& makeCube(const eng::Vec3& pos, const eng::Vec4& color,
                                eng::ShaderKind shader = eng::ShaderKind::Unlit) {
        eng::Object& o = scene->createObject("Cube");
        o.transform().setPosition(pos);
        return o.addComponent<eng::MeshRenderer>(cube(), eng::Material::create(shader, color));
    }
    std::shared_ptr<eng::Mesh> cube() {
        // One mesh is shared by a test's cubes, which lets them be drawn as instances.
        if (!cube_) cube_ = eng::Mesh::share(eng::Mesh::box());
        return cube_;
    }
    void frame(int n = 1) { step(n); }
    eng::Image shot() { return renderer->readPixels(); }
    static eng::Vec4 px(const eng::Image& img, int x, int y) {
        const uint8_t* p = img.at(x, y);
        return eng::Vec4(p[0], p[1], p[2], p[3]) / 255.f;
    }
    eng::Vec4 centre() {
        eng::Image img = shot();
        // -1 is outside 0 to 1, so an empty picture can't pass as black.
        return img.empty() ? eng::Vec4(-1) : px(img, kW / 2, kH / 2);
    }

    // Point it at the new scene after engine.resetScene(); the helpers create objects through it.
    eng::Scene* scene = &engine.scene();
    eng::Renderer* renderer = nullptr;

  private:
    std::shared_ptr<eng::Mesh> cube_;
};

// Alpha is ignored. A byte of 128 reads as 0.502, so it matches 0.5 within 0.03.
MATCHER_P2(ColorNear, expected, tolerance, "") {
    return std::abs(arg.x - expected.x) <= tolerance && std::abs(arg.y - expected.y) <= tolerance &&
           std::abs(arg.z - expected.z) <= tolerance;
}
