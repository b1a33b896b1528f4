/*
 * Turns immediate GUI calls into Draw2D quads tinted with the shared current colour. Textures and
 * plain rectangles end in the drawTexture overload that takes a region, while labels get their
 * quads from the text layout; both make sure the UI system exists before adding anything.
 */
#include "engine/ui/Gui.h"

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UISystem.h"

#include <cmath>
#include <vector>

namespace eng {

namespace {

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// The scene's UI system resets the colour and the 2D list each frame, so it must exist once GUI is drawn.
void ensureUi() {
    if (Engine::exists()) Engine::get().scene().system<UISystem>();
}

} // namespace

void Gui::drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture) {
    drawTexture(pixels, texture, Rect{0, 0, 1, 1});
}

void Gui::drawTexture(const Rect& pixels, const std::shared_ptr<Texture>& texture, const Rect& uv) {
    // Zero, negative or non-finite rectangles are dropped here, before a quad exists.
    if (!finite(pixels) || pixels.w <= 0.f || pixels.h <= 0.f) return;
    ensureUi();
    Draw2D::Quad q;
    q.rect = pixels;
    q.color = color;
    q.texture = texture;
    q.uv = uv;
    Draw2D::add(q);
}

void Gui::drawRect(const Rect& pixels) { drawTexture(pixels, nullptr); }

void Gui::label(const Rect& pixels, std::string_view text, float pixelSize, TextAlign align) {
    // An empty rectangle still passes, unlike in drawTexture.
    if (!finite(pixels)) return;
    ensureUi();
    TextLayout::Params p;
    p.rect = pixels;
    p.pixelSize = pixelSize;
    p.align = align;
    p.wrap = false;
    std::vector<Draw2D::Quad> quads;
    TextLayout::layout(Font::standard().get(), text, p, quads);
    for (auto& q : quads) {
        // The colour is set on each glyph's quad after layout, since the layout parameters filled
        // in here carry none.
        q.color = color;
        Draw2D::add(q);
    }
}

} // namespace eng
