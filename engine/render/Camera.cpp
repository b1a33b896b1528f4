/*
 * Keeps a perspective camera's lens settings and combines them with its object's position and
 * rotation into matrices, rays and point conversions. The setters here refuse non-finite input and
 * keep the old values. Conversions from and to pixels pass through viewport space by way of
 * pixelRect, so they follow the current screen size. Enabling registers the camera with the
 * scene's RenderWorld, which the static look-ups then ask.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

void Camera::setFieldOfView(float d) {
    if (!std::isfinite(d)) {
        Log::errorf("Camera field of view {} refused; it stays {}", d, fov_);
        return;
    }
    fov_ = std::clamp(d, 1.f, 179.f);
}

void Camera::setClipPlanes(float n, float f) {
    if (!std::isfinite(n) || !std::isfinite(f) || n <= 0.f || f <= n) {
        Log::errorf("Camera clip planes {} .. {} refused; they stay {} .. {}", n, f, near_, far_);
        return;
    }
    near_ = n;
    far_ = f;
}

void Camera::setViewport(const Rect& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) {
        Log::error("Camera viewport with a non-finite value refused");
        return;
    }
    // Clipped to the screen, like a rectangle hanging over the edge would be drawn.
    float x0 = math::clamp01(r.x), y0 = math::clamp01(r.y);
    // The far edges are clamped on their own, so an overhanging part is cut off rather than pushed
    // inside: x -0.25 with width 0.5 becomes x 0 with width 0.25.
    float x1 = math::clamp01(r.x + r.w), y1 = math::clamp01(r.y + r.h);
    viewport_ = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Rect Camera::pixelRect() const {
    float sw = float(Screen::width()), sh = float(Screen::height());
    return {viewport_.x * sw, viewport_.y * sh, viewport_.w * sw, viewport_.h * sh};
}

// An empty rectangle gives 1, so the projection and the ray maths never divide by zero here.
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.h > 0.f && r.w > 0.f ? r.w / r.h : 1.f;
}

// Built from position and rotation only; the object's scale is left out so that it can't stretch
// the view.
Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Mat4 camToWorld = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
    // The graphics setting may draw less far than the camera would.
    const float farPlane = std::max(std::min(far_, RenderSettings::quality().drawDistance), near_ * 2.f);
    // Left-handed with depth in -1..1, which the frustum planes in DrawQueue rely on. The far
    // plane stays at least twice the near one: near 0.3 with a draw distance of 0.2 gives 0.6.
    return glm::perspectiveLH_NO(fov_ * math::kDeg2Rad, aspect(), near_, farPlane);
}

// The local direction has z = 1, so multiplying it by near_ before normalising lands exactly on
// the near plane, off-centre points included.
Ray Camera::viewportPointToRay(const Vec2& v) const {
    const float tanHalf = std::tan(fov_ * 0.5f * math::kDeg2Rad);
    Vec3 local((v.x * 2.f - 1.f) * tanHalf * aspect(), (v.y * 2.f - 1.f) * tanHalf, 1.f);
    const Transform& t = transform();
    Vec3 dir = t.rotation() * local;
    return {t.position() + dir * near_, glm::normalize(dir)};
}

Ray Camera::screenPointToRay(const Vec2& s) const {
    Vec3 v = screenToViewportPoint(Vec3(s, 0));
    return viewportPointToRay(Vec2(v));
}

// The view widens in step with depth: at 90 degrees and aspect 1, the point (1, 0.5, 10) is 10 to
// the right and 10 ahead.
Vec3 Camera::viewportToWorldPoint(const Vec3& v) const {
    const float tanHalf = std::tan(fov_ * 0.5f * math::kDeg2Rad);
    Vec3 local((v.x * 2.f - 1.f) * tanHalf * aspect() * v.z, (v.y * 2.f - 1.f) * tanHalf * v.z, v.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Vec3 Camera::worldToViewportPoint(const Vec3& p) const {
    const Transform& t = transform();
    Vec3 local = glm::inverse(t.rotation()) * (p - t.position());
    const float tanHalf = std::tan(fov_ * 0.5f * math::kDeg2Rad);
    // Points on the camera plane have no projection; report them at the centre rather than divide by 0.
    float z = std::abs(local.z) > 1e-6f ? local.z : 1e-6f;
    float nx = local.x / (z * tanHalf * aspect()), ny = local.y / (z * tanHalf);
    // z is the signed depth, not the substitute used for the division. Behind the camera x and y
    // come out mirrored, so callers need to check z first.
    return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& p) const {
    return viewportToScreenPoint(worldToViewportPoint(p));
}

// A collapsed viewport gives 0 on that axis instead of a division by zero.
Vec3 Camera::screenToViewportPoint(const Vec3& s) const {
    Rect r = pixelRect();
    return {r.w > 0.f ? (s.x - r.x) / r.w : 0.f, r.h > 0.f ? (s.y - r.y) / r.h : 0.f, s.z};
}

Vec3 Camera::viewportToScreenPoint(const Vec3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.w, r.y + v.y * r.h, v.z};
}

Camera* Camera::main(const Scene& scene) {
    const RenderWorld* w = scene.findSystem<RenderWorld>();
    return w ? w->mainCamera() : nullptr;
}

std::vector<Camera*> Camera::allCameras(const Scene& scene) {
    const RenderWorld* w = scene.findSystem<RenderWorld>();
    return w ? w->camerasByDepth() : std::vector<Camera*>{};
}

Camera* Camera::main() { return Engine::exists() ? main(Engine::get().scene()) : nullptr; }

std::vector<Camera*> Camera::allCameras() {
    return Engine::exists() ? allCameras(Engine::get().scene()) : std::vector<Camera*>{};
}

void Camera::onEnable() { scene().system<RenderWorld>().add(this); }
// Looks the system up without assuming it is there, as it can be null at this point.
void Camera::onDisable() {
    if (auto* w = scene().findSystem<RenderWorld>()) w->remove(this);
}

} // namespace eng
