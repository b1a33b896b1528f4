/*
 * Draws a string from cached glyph quads, laying it out again only when an input of the layout
 * differs from the last one used. Colour and clip are applied per draw, so fading or scrolling the
 * clip needs no new layout.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace eng {

Font* Text::resolveFont() { return font ? font.get() : Font::standard(bold).get(); }

Vec2 Text::preferredSize() {
    Vec2 scale = RectTransform::placementOf(object()).scale;
    // Measured at the drawn pixel size, then divided back: at scale 2, font size 24 is measured at
    // 48. A scale of zero would divide by zero.
    float k = scale.y > 0.f ? scale.y : 1.f;
    return TextLayout::measure(resolveFont(), text, fontSize * k, lineSpacing) / k;
}

void Text::draw(const GraphicDraw& d) {
    Font* f = resolveFont();
    const float px = fontSize * d.scale.y;
    const Rect& r = d.rect;
    if (text != laidText_ || r.x != laidRect_.x || r.y != laidRect_.y || r.w != laidRect_.w ||
        r.h != laidRect_.h || px != laidPixelSize_ || alignment != laidAlign_ || wrap != laidWrap_ ||
        truncate != laidTruncate_ || lineSpacing != laidSpacing_ || f != laidFont_) {
        TextLayout::Params p;
        p.rect = r;
        p.pixelSize = px;
        p.align = alignment;
        p.wrap = wrap;
        p.truncate = truncate;
        p.lineSpacing = lineSpacing;
        drawnSize_ = TextLayout::layout(f, text, p, quads_);
        laidText_ = text;
        laidRect_ = r;
        laidPixelSize_ = px;
        laidAlign_ = alignment;
        laidWrap_ = wrap;
        laidTruncate_ = truncate;
        laidSpacing_ = lineSpacing;
        laidFont_ = f;
    }
    const Vec4 c = drawColor(d.alpha);
    // Copies each quad, leaving the cached ones untouched.
    for (Draw2D::Quad q : quads_) {
        q.color = c;
        q.clip = d.clip;
        Draw2D::add(q);
    }
}

} // namespace eng
