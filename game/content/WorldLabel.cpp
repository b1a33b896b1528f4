/*
 * Projects the object's position through the main camera and draws a dark backing box there with
 * the text centred in it.
 */
#include "game/content/WorldLabel.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Gui.h"

void WorldLabel::onGui() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam || !cam->isActiveAndEnabled()) return;
    eng::Vec3 p = cam->worldToScreenPoint(transform().position());
    if (p.z <= 0.f) return; // behind the camera
    // The width is estimated at 0.6 of the pixel size per byte of text: 10 letters at 26 give 156
    // + 20 = 176.
    const float w = pixelSize * float(text.size()) * 0.6f + 20.f, h = pixelSize * 1.6f;
    eng::Vec4 old = eng::Gui::color;
    eng::Gui::color = eng::Vec4(0, 0, 0, 0.55f);
    eng::Gui::drawRect(eng::Rect{p.x - w * 0.5f, p.y + 30.f, w, h});
    eng::Gui::color = color;
    eng::Gui::label(eng::Rect{p.x - w * 0.5f, p.y + 30.f, w, h}, text, pixelSize,
                    eng::TextAlign::MiddleCenter);
    eng::Gui::color = old;
}
