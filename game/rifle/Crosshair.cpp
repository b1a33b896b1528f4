#include "game/rifle/Crosshair.h"

#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"

void Crosshair::onGui() {
    if (!CrosshairImg) return;
    const float w = float(CrosshairImg->width()), h = float(CrosshairImg->height());
    const float left = float(eng::Screen::width()) / 2.f - w / 2.f;
    const float top = float(eng::Screen::height()) / 2.f - h / 2.f;
    eng::Gui::color = eng::Vec4(1, 1, 1, 0.8f);
    // Centred, so the top-down position is the same bottom-up.
    eng::Gui::drawTexture({left, float(eng::Screen::height()) - top - h, w, h}, CrosshairImg);
    eng::Gui::color = eng::Vec4(1.f);
}
