/*
 * Works out a canvas's scale from the screen size, and registers the canvas with the scene's
 * UISystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace eng {

namespace {
uint64_t g_sequence = 0;
}

float Canvas::scaleFactor() const {
    // A reference size that isn't positive falls back to 1280 x 720. At match 0.5 a 2560 x 720
    // screen gives logs 1 and 0, so the scale is 2^0.5, about 1.41.
    const float rw = referenceResolution.x > 0.f ? referenceResolution.x : 1280.f;
    const float rh = referenceResolution.y > 0.f ? referenceResolution.y : 720.f;
    const float m = math::clamp01(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f);
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1.
    const float lw = std::log2(float(Screen::width()) / rw);
    const float lh = std::log2(float(Screen::height()) / rh);
    return std::exp2(lw + (lh - lw) * m);
}

Rect Canvas::screenRect() const { return Rect{0, 0, float(Screen::width()), float(Screen::height())}; }

Vec2 Canvas::size() const { return Vec2(float(Screen::width()), float(Screen::height())) / scaleFactor(); }

bool Canvas::isRoot() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->object().getComponent<Canvas>()) return false;
    return true;
}

void Canvas::onEnable() {
    // Numbered before registering, so addCanvas sees the current value. Enabling again takes a
    // higher number.
    sequence_ = ++g_sequence;
    scene().system<UISystem>().addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = scene().findSystem<UISystem>()) ui->removeCanvas(*this);
}

} // namespace eng
