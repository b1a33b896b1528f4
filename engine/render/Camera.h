#pragma once
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <vector>

namespace eng {

class Scene;

/// What a camera fills its viewport with before drawing.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// Draws the scene from its object's pose. Cameras draw in rising depth; each may cover part of the screen.
/// Screen points are pixels from the bottom left (y up) with z the distance in front of the camera;
/// viewport points are the same over the camera's rectangle in 0..1.
class Camera : public Behaviour {
  public:
    float depth = 0.f;
    CameraClear clearFlags = CameraClear::Sky;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n draws objects on layer n

    float fieldOfView() const { return fov_; }
    /// Vertical, in degrees; kept in 1..179.
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    /// Near above 0 and far beyond near, or the call is refused with a log line.
    void setClipPlanes(float nearPlane, float farPlane);
    /// The normalised rectangle of the screen this camera draws into (x, y, w, h in 0..1).
    const Rect& viewport() const { return viewport_; }
    void setViewport(const Rect& r);

    /// The viewport in pixels of the current screen size.
    Rect pixelRect() const;
    /// Limits the pixels the camera draws to this screen rectangle (pixels, origin at the bottom left)
    /// without changing its projection or viewport: for a view that something opaque covers beyond it.
    void setDrawClip(const Rect& pixels) { drawClip_ = pixels; }
    void clearDrawClip() { drawClip_ = Rect{0, 0, -1, -1}; }
    bool hasDrawClip() const { return drawClip_.w >= 0.f; }
    const Rect& drawClip() const { return drawClip_; }
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }
    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    /// A ray from the near plane through a screen point (pixels).
    Ray screenPointToRay(const Vec2& screenPoint) const;
    /// A ray from the near plane through a viewport point (0..1).
    Ray viewportPointToRay(const Vec2& viewportPoint) const;
    /// A screen point (x, y pixels, z metres in front) to the world.
    Vec3 screenToWorldPoint(const Vec3& screenPoint) const;
    Vec3 viewportToWorldPoint(const Vec3& viewportPoint) const;
    /// A world point to pixels, z the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& worldPoint) const;
    Vec3 worldToViewportPoint(const Vec3& worldPoint) const;
    Vec3 screenToViewportPoint(const Vec3& screenPoint) const;
    Vec3 viewportToScreenPoint(const Vec3& viewportPoint) const;

    /// The first enabled camera on an active object tagged "MainCamera" in the scene, or null.
    static Camera* main(const Scene& scene);
    /// The enabled cameras of the scene, in drawing order.
    static std::vector<Camera*> allCameras(const Scene& scene);
    /// The same for the running scene, for game code.
    static Camera* main();
    static std::vector<Camera*> allCameras();

    void onEnable() override;
    void onDisable() override;

  private:
    float fov_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    Rect viewport_{0, 0, 1, 1};
    Rect drawClip_{0, 0, -1, -1}; // none
};

} // namespace eng
